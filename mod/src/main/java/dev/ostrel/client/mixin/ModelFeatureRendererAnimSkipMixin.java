package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.PerfTweaks;
import dev.ostrel.client.perf.ShadowAnimSkip;

/** Shadow-pass pose reuse. */
public final class ModelFeatureRendererAnimSkipMixin {
    private ModelFeatureRendererAnimSkipMixin() {}

    public static void ostrel$buildGroup() {
        ShadowAnimSkip.beginGroup();
    }

    /** Replaces the model's animation set-up; it runs unless the pose is reused. */
    public static void ostrel$setupAnim(Object model, Runnable setupAnim) {
        if (!(PerfTweaks.shadowAnimSkip() && ShadowAnimSkip.skipSetupAnim(model))) {
            setupAnim.run();
        }
    }
}
