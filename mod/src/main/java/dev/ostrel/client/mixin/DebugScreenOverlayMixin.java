package dev.ostrel.client.mixin;

import dev.ostrel.client.features.HudFrameRecorder;

/** Hands every frame's duration to the HUD frame recorder. */
public final class DebugScreenOverlayMixin {
    private DebugScreenOverlayMixin() {}

    public static void ostrel$logFrameDuration(long frameNanos) {
        HudFrameRecorder.record(frameNanos);
    }
}
