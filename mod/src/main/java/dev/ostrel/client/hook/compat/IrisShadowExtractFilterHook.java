package dev.ostrel.client.hook.compat;

import dev.ostrel.client.perf.ShadowExtractFilter;
import java.util.function.BooleanSupplier;

/** Rejects entities outside the shadow box before the dispatcher's own test. */
public final class IrisShadowExtractFilterHook {
    private IrisShadowExtractFilterHook() {}

    /**
     * At the start of a shadow entity extraction, with the shadow renderer's render-distance and
     * entity-shadow multipliers, its half plane length and the game's render distance in chunks.
     */
    public static void extractVisibleEntities(double renderMultiplier, double entityMultiplier, double halfPlane,
                                              int renderDistanceChunks) {
        ShadowExtractFilter.beginExtraction(
                ShadowExtractFilter.radiusFor(renderMultiplier, entityMultiplier, halfPlane, renderDistanceChunks));
    }

    /** The start of a shadow entity extraction whose figures could not be read: no filtering. */
    public static void extractVisibleEntities() {
        ShadowExtractFilter.beginPass();
    }

    /**
     * Replaces the dispatcher's render test: an entity outside the shadow box around the camera casts no
     * shadow; otherwise the dispatcher decides.
     */
    public static boolean shouldRender(ShadowExtractFilter.Caster entity, double camX, double camY, double camZ,
                                       BooleanSupplier dispatcher) {
        if (ShadowExtractFilter.rejectedByShadowBox(entity, camX, camY, camZ)) {
            return false;
        }
        return dispatcher.getAsBoolean();
    }
}
