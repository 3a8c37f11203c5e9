package dev.ostrel.client.perf;

/** Keeps compiled shader pipelines across a dimension change. */
public final class IrisPipelineRetention {
    private IrisPipelineRetention() {}

    /** Whether the pipeline teardown is skipped. */
    public static boolean keepPipelines() {
        return false;
    }
}
