package dev.ostrel.client.perf;

/**
 * Where each frame's duration enters the performance features: the governors take frames under 1 s,
 * the benchmark takes every frame (1 s or more counts as a stall there). The game's frame recorder
 * calls it once per frame.
 */
public final class PerfFrames {
    private PerfFrames() {}

    /** A frame this long or longer is a stall, not a frame: the governors never see it. */
    public static final long STALL_NANOS = 1_000_000_000L;

    /** Takes every frame, stalls included. */
    public interface FrameListener {
        void frame(long frameNanos, long presentWaitNanos, long fenceWaitNanos);
    }

    private static volatile FrameListener bench;

    /** The armed benchmark's frame listener, set once by the start-up when it arms. */
    public static void setBenchListener(FrameListener listener) {
        bench = listener;
    }

    /** Whether an armed benchmark takes the frames. */
    public static boolean benchArmed() {
        return bench != null;
    }

    public static void note(long frameNanos, long presentWaitNanos, long fenceWaitNanos) {
        if (frameNanos < STALL_NANOS) {
            OstrelAdaptive.get().noteFrame(frameNanos);
            ShadowGovernor.get().noteFrame(frameNanos);
        }
        FrameListener b = bench;
        if (b != null) {
            b.frame(frameNanos, presentWaitNanos, fenceWaitNanos);
        }
    }
}
