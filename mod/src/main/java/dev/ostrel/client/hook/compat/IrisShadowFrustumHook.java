package dev.ostrel.client.hook.compat;

import dev.ostrel.client.perf.PerfTweaks;
import dev.ostrel.client.perf.ShadowFrustumReversedZ;

/** Depth-range remap of the shadow projection. */
public final class IrisShadowFrustumHook {
    private IrisShadowFrustumHook() {}

    public static <T> T projection(T matrix) {
        return PerfTweaks.shadowReversedZFix() ? ShadowFrustumReversedZ.remap(matrix) : matrix;
    }
}
