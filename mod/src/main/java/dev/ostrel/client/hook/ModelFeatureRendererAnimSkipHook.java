package dev.ostrel.client.hook;

import dev.ostrel.client.perf.PerfTweaks;
import dev.ostrel.client.perf.ShadowAnimSkip;

/** Shadow-pass pose reuse. */
public final class ModelFeatureRendererAnimSkipHook {
    private ModelFeatureRendererAnimSkipHook() {}

    public static void buildGroup() {
        ShadowAnimSkip.beginGroupShared();
    }

    /** Replaces the model's animation set-up; it runs unless the pose is reused. */
    public static void setupAnim(Object model, Runnable setupAnim) {
        if (!(PerfTweaks.shadowAnimSkip() && ShadowAnimSkip.skipSetupAnim(model))) {
            setupAnim.run();
        }
    }
}
