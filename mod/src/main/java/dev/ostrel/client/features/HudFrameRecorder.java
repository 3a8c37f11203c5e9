package dev.ostrel.client.features;

/** Records every frame's duration for the HUD, the governors and the benchmark. */
public final class HudFrameRecorder {
    private HudFrameRecorder() {}

    private static final long[] RING = new long[1024];
    private static int next;
    private static volatile long frames;

    public static synchronized void record(long frameNanos) {
        RING[next] = frameNanos;
        next = (next + 1) % RING.length;
        frames++;
    }

    public static long frames() {
        return frames;
    }

    public static synchronized long last() {
        return RING[(next + RING.length - 1) % RING.length];
    }
}
