package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Input tracking, freecam and zoom on the mouse. */
@Mixin(targets = "net.minecraft.client.MouseHandler")
public abstract class MouseHandlerMixin {
    private static final String ostrel$HOOK = "MouseHandlerMixin";

    @Inject(method = "onButton", at = @At("HEAD"))
    private void ostrel$onButton(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                HookGuard.unported(ostrel$HOOK);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "onScroll", at = @At("HEAD"), cancellable = true)
    private void ostrel$onScroll(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                HookGuard.unported(ostrel$HOOK);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "handleAccumulatedMovement", at = @At("HEAD"))
    private void ostrel$handleAccumulatedMovement(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                HookGuard.unported(ostrel$HOOK);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "turnPlayer", at = @At("HEAD"), cancellable = true)
    private void ostrel$turnPlayer(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                HookGuard.unported(ostrel$HOOK);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}
