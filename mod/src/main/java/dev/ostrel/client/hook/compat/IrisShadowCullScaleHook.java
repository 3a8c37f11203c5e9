package dev.ostrel.client.hook.compat;

import dev.ostrel.client.perf.ShadowGovernor;

/** Multiplies the shadow cull distance by the shadow governor's scale. */
public final class IrisShadowCullScaleHook {
    private IrisShadowCullScaleHook() {}

    public static double cullDistance(double distance) {
        return distance * ShadowGovernor.cullScale();
    }
}
