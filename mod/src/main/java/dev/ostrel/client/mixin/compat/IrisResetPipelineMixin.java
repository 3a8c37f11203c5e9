package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.perf.IrisPipelineRetention;
import dev.ostrel.client.perf.PerfTweaks;

/** Keeps Iris's compiled pipelines across a dimension change; true cancels the teardown. */
public final class IrisResetPipelineMixin {
    private IrisResetPipelineMixin() {}

    public static boolean ostrel$destroyPipeline() {
        return PerfTweaks.irisPipelineRetain() && IrisPipelineRetention.keepPipelines();
    }
}
