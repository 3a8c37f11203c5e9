package dev.ostrel.client.hook.compat;

import dev.ostrel.client.perf.PerfTweaks;
import dev.ostrel.client.perf.ShadowExtractFilter;
import java.util.function.BooleanSupplier;

/** Rejects entities outside the shadow box before the dispatcher's own test. */
public final class IrisShadowExtractFilterHook {
    private IrisShadowExtractFilterHook() {}

    public static void extractVisibleEntities() {
        ShadowExtractFilter.beginPass();
    }

    /** Replaces the dispatcher's render test. */
    public static boolean shouldRender(Object entity, BooleanSupplier dispatcher) {
        if (PerfTweaks.shadowExtractFilter() && ShadowExtractFilter.reject(entity)) {
            return false;
        }
        return dispatcher.getAsBoolean();
    }
}
