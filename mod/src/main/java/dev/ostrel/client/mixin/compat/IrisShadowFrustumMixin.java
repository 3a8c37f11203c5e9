package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.perf.PerfTweaks;
import dev.ostrel.client.perf.ShadowFrustumReversedZ;

/** Depth-range remap of the shadow projection. */
public final class IrisShadowFrustumMixin {
    private IrisShadowFrustumMixin() {}

    public static <T> T ostrel$projection(T matrix) {
        return PerfTweaks.shadowReversedZFix() ? ShadowFrustumReversedZ.remap(matrix) : matrix;
    }
}
