package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.SetScreenHook;
import dev.ostrel.client.fabric.GameScreens;
import net.minecraft.client.gui.screens.Screen;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.ModifyVariable;

/** Passes every new screen through the takeovers and the per-server filter. */
@Mixin(targets = {"net.minecraft.client.Minecraft", "net.minecraft.client.gui.Gui"})
public abstract class SetScreenMixin {
    @ModifyVariable(method = "setScreen(Lnet/minecraft/client/gui/screens/Screen;)V", at = @At("HEAD"), argsOnly = true)
    private Screen ostrel$setScreen(Screen screen) {
        return HookGuard.value("SetScreenMixin.setScreen", screen, () -> GameScreens.filter(screen, SetScreenHook::setScreen));
    }
}
