package dev.ostrel.client.perf;

/** Reuses poses in the shadow pass. */
public final class ShadowAnimSkip {
    private ShadowAnimSkip() {}

    public static void beginGroup() {}

    /** Whether the model's animation set-up is skipped for this draw. */
    public static boolean skipSetupAnim(Object model) {
        return false;
    }
}
