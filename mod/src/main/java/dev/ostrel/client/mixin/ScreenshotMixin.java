package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.ScreenshotHook;
import net.minecraft.network.chat.Component;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.ModifyVariable;
import java.util.function.Consumer;

/** The screenshot message gains its chat actions. */
@Mixin(targets = "net.minecraft.client.Screenshot")
public abstract class ScreenshotMixin {
    @ModifyVariable(method = "grab(Ljava/io/File;Ljava/lang/String;Lcom/mojang/blaze3d/pipeline/RenderTarget;ILjava/util/function/Consumer;)V", at = @At("HEAD"), argsOnly = true)
    private static Consumer<Component> ostrel$grab(Consumer<Component> messageConsumer) {
        return HookGuard.value("ScreenshotMixin.grab", messageConsumer, () -> ScreenshotHook.grab(messageConsumer));
    }
}
