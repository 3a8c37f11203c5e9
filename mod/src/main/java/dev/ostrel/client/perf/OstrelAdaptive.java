package dev.ostrel.client.perf;

/** The adaptive frame governor's current rung (0 = full quality); the governor moves it. */
public final class OstrelAdaptive {
    private static volatile int rung;

    private OstrelAdaptive() {}

    public static int rung() {
        return rung;
    }

    /** Moves to a rung and lets the switches that follow it recompute. */
    public static void setRung(int next) {
        rung = Math.max(0, next);
        PerfTweaks.composeAdaptiveOverrides();
    }
}
