package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.FramerateThrottleHook;
import dev.ostrel.client.hook.HookGuard;
import java.util.OptionalInt;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** The frame-rate limit while the benchmark runs and while the game is inactive. */
@Mixin(targets = "com.mojang.blaze3d.platform.FramerateLimitTracker")
public abstract class FramerateThrottleMixin {
    @Inject(method = "getFramerateLimit()I", at = @At("HEAD"), cancellable = true)
    private void ostrel$getFramerateLimitStart(CallbackInfoReturnable<Integer> cir) {
        HookGuard.run("FramerateThrottleMixin.getFramerateLimitStart", () -> {
            FramerateLimitTrackerAccessor tracker = (FramerateLimitTrackerAccessor) this;
            // The game's throttle reason is not read on this game: the armed benchmark still runs at the
            // options' limit, and the game's own throttles always apply.
            OptionalInt limit = FramerateThrottleHook.getFramerateLimitStart(tracker.ostrel$framerateLimit(),
                    FramerateThrottleHook.ThrottleReason.OTHER);
            if (limit.isPresent()) {
                cir.setReturnValue(limit.getAsInt());
            }
        });
    }

    @Inject(method = "getFramerateLimit()I", at = @At("RETURN"), cancellable = true)
    private void ostrel$getFramerateLimitReturn(CallbackInfoReturnable<Integer> cir) {
        HookGuard.run("FramerateThrottleMixin.getFramerateLimitReturn", () -> cir.setReturnValue(FramerateThrottleHook.getFramerateLimitReturn(cir.getReturnValue())));
    }
}
