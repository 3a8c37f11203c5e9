package dev.ostrel.client.hook;

import dev.ostrel.client.perf.ShadowAnimSkip;

/** Shadow-pass pose reuse. */
public final class ModelFeatureRendererAnimSkipHook {
    private ModelFeatureRendererAnimSkipHook() {}

    /** At the start of each model feature group. */
    public static void buildGroup() {
        ShadowAnimSkip.SHARED.beginGroup();
    }

    /**
     * Replaces the model's animation set-up ({@code setupAnim}), which runs unless the pose stored in the
     * main pass is written back in the shadow pass. {@code entityState} tells whether the render state is
     * an entity's, at (x, y, z).
     */
    public static void setupAnim(ShadowAnimSkip.PosedModel model, boolean entityState, double x, double y, double z,
                                 Runnable setupAnim) {
        ShadowAnimSkip.SHARED.setupAnim(model, entityState, x, y, z, setupAnim);
    }
}
