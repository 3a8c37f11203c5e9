package dev.ostrel.client.hook;

import dev.ostrel.client.perf.OstrelEntityCull;

/** Publishes the camera to the culling worker; occluded entities become invisible. */
public final class LevelExtractorEntityCullHook {
    private LevelExtractorEntityCullHook() {}

    public static void extractVisibleEntities(double x, double y, double z) {
        OstrelEntityCull.publishCamera(x, y, z);
    }

    public static boolean isEntityVisible(int entityId, boolean visible) {
        return OstrelEntityCull.visible(entityId, visible);
    }
}
