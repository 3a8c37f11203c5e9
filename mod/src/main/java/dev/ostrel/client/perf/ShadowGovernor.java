package dev.ostrel.client.perf;

/** Scales the shadow cull distance to hold the frame rate. */
public final class ShadowGovernor {
    private ShadowGovernor() {}

    private static volatile double scale = 1;

    public static double cullScale() {
        return PerfTweaks.shadowGovernor() ? scale : 1;
    }
}
