package dev.ostrel.client.perf;

import dev.ostrel.client.OstrelBench;

/**
 * Where each frame's duration enters the performance features: the governors take frames under 1 s,
 * the benchmark takes every frame (1 s or more counts as a stall there). The game's frame recorder
 * calls it once per frame.
 */
public final class PerfFrames {
    private PerfFrames() {}

    public static void note(long frameNanos, long presentWaitNanos, long fenceWaitNanos) {
        if (frameNanos < OstrelBench.STALL_NANOS) {
            OstrelAdaptive.get().noteFrame(frameNanos);
            ShadowGovernor.get().noteFrame(frameNanos);
        }
        OstrelBench.frame(frameNanos, presentWaitNanos, fenceWaitNanos);
    }
}
