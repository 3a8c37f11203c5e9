package dev.ostrel.client.perf;

import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;

/** Hides entities that the culling worker found occluded. */
public final class OstrelEntityCull {
    private OstrelEntityCull() {}

    private static volatile double[] camera = new double[3];
    private static final Set<Integer> OCCLUDED = ConcurrentHashMap.newKeySet();

    public static void publishCamera(double x, double y, double z) {
        camera = new double[] {x, y, z};
    }

    public static boolean visible(int entityId, boolean visibleToGame) {
        return visibleToGame && !(PerfTweaks.ostrelEntityCull() && OCCLUDED.contains(entityId));
    }

    static void markOccluded(int entityId, boolean occluded) {
        if (occluded) {
            OCCLUDED.add(entityId);
        } else {
            OCCLUDED.remove(entityId);
        }
    }
}
