package dev.ostrel.client.hook.compat;

import dev.ostrel.client.perf.ChunkCoalesce;

/** Parks far rebuild requests, releases due ones each frame and discards them on teardown. */
public final class SodiumRebuildDedupHook {
    private SodiumRebuildDedupHook() {}

    /** True cancels Sodium's scheduling: the request was parked or merged. */
    public static boolean scheduleRebuild(int x, int y, int z, boolean important) {
        return ChunkCoalesce.get().noteRebuildRequest(x, y, z, important);
    }

    /** The camera's section (null when there is none) and Sodium's rebuild call for released sections. */
    public static void prepareRender(int[] cameraSection, ChunkCoalesce.Rebuild rebuild) {
        ChunkCoalesce.get().frame(cameraSection, rebuild);
    }

    public static void destroy() {
        ChunkCoalesce.get().discard();
    }
}
