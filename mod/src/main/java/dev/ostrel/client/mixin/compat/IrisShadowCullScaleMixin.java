package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.perf.ShadowGovernor;

/** Multiplies the shadow cull distance by the shadow governor's scale. */
public final class IrisShadowCullScaleMixin {
    private IrisShadowCullScaleMixin() {}

    public static double ostrel$cullDistance(double distance) {
        return distance * ShadowGovernor.cullScale();
    }
}
