package dev.ostrel.client.mixin;

import com.mojang.blaze3d.platform.FramerateLimitTracker;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.gen.Accessor;
import org.spongepowered.asm.mixin.gen.Invoker;

/** The frame-rate limit the options set, and why the game throttles below it now. */
@Mixin(targets = "com.mojang.blaze3d.platform.FramerateLimitTracker")
public interface FramerateLimitTrackerAccessor {
    @Accessor("framerateLimit")
    int ostrel$framerateLimit();

    @Invoker("getThrottleReason")
    FramerateLimitTracker.FramerateThrottleReason ostrel$getThrottleReason();
}
