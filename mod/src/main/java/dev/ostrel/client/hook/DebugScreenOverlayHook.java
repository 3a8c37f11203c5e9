package dev.ostrel.client.hook;

import dev.ostrel.client.features.HudFrameRecorder;

/** Hands every frame's duration to the HUD frame recorder. */
public final class DebugScreenOverlayHook {
    private DebugScreenOverlayHook() {}

    public static void logFrameDuration(long frameNanos) {
        HudFrameRecorder.record(frameNanos);
    }
}
