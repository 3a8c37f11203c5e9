package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** Badge and hosting mark in the tab list. */
@Mixin(targets = "net.minecraft.client.gui.components.PlayerTabOverlay")
public abstract class PlayerTabOverlayMixin {
    @Inject(method = "getNameForDisplay", at = @At("RETURN"), cancellable = true)
    private void ostrel$getNameForDisplay(CallbackInfoReturnable<Object> cir) {
        HookGuard.unported("PlayerTabOverlayMixin.getNameForDisplay");
    }
}
