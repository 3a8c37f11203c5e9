package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.OstrelEntityCull;

/** Publishes the camera to the culling worker; occluded entities become invisible. */
public final class LevelExtractorEntityCullMixin {
    private LevelExtractorEntityCullMixin() {}

    public static void ostrel$extractVisibleEntities(double x, double y, double z) {
        OstrelEntityCull.publishCamera(x, y, z);
    }

    public static boolean ostrel$isEntityVisible(int entityId, boolean visible) {
        return OstrelEntityCull.visible(entityId, visible);
    }
}
