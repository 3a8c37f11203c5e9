package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.perf.ChunkCoalesce;

/** Parks far rebuild requests, releases due ones each frame and discards them on teardown. */
public final class SodiumRebuildDedupMixin {
    private SodiumRebuildDedupMixin() {}

    /** True cancels Sodium's scheduling: the request was parked or merged. */
    public static boolean ostrel$scheduleRebuild(int x, int y, int z, boolean important) {
        return ChunkCoalesce.get().noteRebuildRequest(x, y, z, important);
    }

    /** The camera's section (null when there is none) and Sodium's rebuild call for released sections. */
    public static void ostrel$prepareRender(int[] cameraSection, ChunkCoalesce.Rebuild rebuild) {
        ChunkCoalesce.get().frame(cameraSection, rebuild);
    }

    public static void ostrel$destroy() {
        ChunkCoalesce.get().discard();
    }
}
