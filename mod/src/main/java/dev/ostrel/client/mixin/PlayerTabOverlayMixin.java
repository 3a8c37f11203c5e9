package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.PlayerTabOverlayHook;
import net.minecraft.ChatFormatting;
import net.minecraft.client.multiplayer.PlayerInfo;
import net.minecraft.network.chat.Component;
import net.minecraft.network.chat.MutableComponent;
import net.minecraft.network.chat.Style;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** The badge before, and the hosting mark (gray) after, the game's own name in the player list. */
@Mixin(targets = "net.minecraft.client.gui.components.PlayerTabOverlay")
public abstract class PlayerTabOverlayMixin {
    @Inject(method = "getNameForDisplay(Lnet/minecraft/client/multiplayer/PlayerInfo;)Lnet/minecraft/network/chat/Component;",
            at = @At("RETURN"), cancellable = true)
    private void ostrel$getNameForDisplay(PlayerInfo info, CallbackInfoReturnable<Component> cir) {
        HookGuard.run("PlayerTabOverlayMixin.getNameForDisplay", () -> {
            Component name = cir.getReturnValue();
            if (name == null) {
                return;
            }
            PlayerTabOverlayHook.Around around = PlayerTabOverlayHook.around(info.getProfile().id(), name.getString());
            if (around.before().isEmpty() && around.after().isEmpty()) {
                return;
            }
            // the game's name keeps its own style; the hook only puts text around it
            MutableComponent shown = Component.literal(around.before()).append(name);
            if (!around.after().isEmpty()) {
                shown.append(Component.literal(around.after()).withStyle(Style.EMPTY.withColor(ChatFormatting.GRAY)));
            }
            cir.setReturnValue(shown);
        });
    }
}
