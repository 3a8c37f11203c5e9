package dev.ostrel.client.features;

/** The game integration's entry for every frame's duration. */
public final class HudFrameRecorder {
    private HudFrameRecorder() {}

    private static volatile long frames;
    private static volatile long last;

    public static void record(long frameNanos) {
        frames++;
        last = frameNanos;
        FrameStats.recordFrameNanos(frameNanos);
    }

    public static long frames() {
        return frames;
    }

    public static long last() {
        return last;
    }
}
