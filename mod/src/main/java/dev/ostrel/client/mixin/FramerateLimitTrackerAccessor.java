package dev.ostrel.client.mixin;

import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.gen.Accessor;

/** The frame-rate limit the options set. */
@Mixin(targets = "com.mojang.blaze3d.platform.FramerateLimitTracker")
public interface FramerateLimitTrackerAccessor {
    @Accessor("framerateLimit")
    int ostrel$framerateLimit();
}
