package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Input tracking, freecam and zoom on the mouse. */
@Mixin(targets = "net.minecraft.client.MouseHandler")
public abstract class MouseHandlerMixin {
    @Inject(method = "onButton", at = @At("HEAD"))
    private void ostrel$onButton(CallbackInfo ci) {
        HookGuard.unported("MouseHandlerMixin.onButton");
    }

    @Inject(method = "onScroll", at = @At("HEAD"), cancellable = true)
    private void ostrel$onScroll(CallbackInfo ci) {
        HookGuard.unported("MouseHandlerMixin.onScroll");
    }

    @Inject(method = "handleAccumulatedMovement", at = @At("HEAD"))
    private void ostrel$handleAccumulatedMovement(CallbackInfo ci) {
        HookGuard.unported("MouseHandlerMixin.handleAccumulatedMovement");
    }

    @Inject(method = "turnPlayer", at = @At("HEAD"), cancellable = true)
    private void ostrel$turnPlayer(CallbackInfo ci) {
        HookGuard.unported("MouseHandlerMixin.turnPlayer");
    }
}
