package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.perf.ChunkCoalesce;
import dev.ostrel.client.perf.PerfTweaks;

/** Parks far rebuild requests, releases due ones each frame and discards them on teardown. */
public final class SodiumRebuildDedupMixin {
    private SodiumRebuildDedupMixin() {}

    /** True cancels Sodium's scheduling: the request was parked. */
    public static boolean ostrel$scheduleRebuild(int x, int y, int z, boolean important) {
        return PerfTweaks.chunkRebuildDedup() && ChunkCoalesce.park(x, y, z, important);
    }

    public static void ostrel$prepareRender() {
        ChunkCoalesce.releaseDue();
    }

    public static void ostrel$destroy() {
        ChunkCoalesce.discard();
    }
}
