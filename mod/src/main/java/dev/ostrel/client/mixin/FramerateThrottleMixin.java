package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.FramerateThrottleHook;
import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** The frame-rate limit while the benchmark runs and while the game is inactive. */
@Mixin(targets = "net.minecraft.client.FramerateLimitTracker")
public abstract class FramerateThrottleMixin {
    private static final String ostrel$HOOK = "FramerateThrottleMixin";

    @Inject(method = "getFramerateLimit", at = @At("HEAD"), cancellable = true)
    private void ostrel$getFramerateLimitStart(CallbackInfoReturnable<Integer> cir) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                HookGuard.unported(ostrel$HOOK);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "getFramerateLimit", at = @At("RETURN"), cancellable = true)
    private void ostrel$getFramerateLimitReturn(CallbackInfoReturnable<Integer> cir) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                cir.setReturnValue(FramerateThrottleHook.getFramerateLimitReturn(cir.getReturnValue()));
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}
