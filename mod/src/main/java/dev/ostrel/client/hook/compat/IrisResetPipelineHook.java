package dev.ostrel.client.hook.compat;

import dev.ostrel.client.perf.IrisPipelineRetention;
import dev.ostrel.client.perf.PerfTweaks;

/** Keeps Iris's compiled pipelines across a dimension change; true cancels the teardown. */
public final class IrisResetPipelineHook {
    private IrisResetPipelineHook() {}

    public static boolean destroyPipeline(Object manager) {
        return PerfTweaks.irisPipelineRetain() && IrisPipelineRetention.SHARED.retireForDimensionChange(manager);
    }
}
