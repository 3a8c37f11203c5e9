package dev.ostrel.client.hook.compat;

import dev.ostrel.client.perf.ChunkChurnStats;

/** Frame edge, blocking cull-wait and build-processing timing in Sodium. */
public final class SodiumChunkChurnStatsHook {
    private SodiumChunkChurnStatsHook() {}

    public static void prepareRender() {
        ChunkChurnStats.get().beginFrame();
    }

    public static void consumeCullTaskResultsStart(boolean blocking) {
        if (blocking) {
            ChunkChurnStats.get().begin(ChunkChurnStats.Phase.CULL_WAIT);
        }
    }

    public static void consumeCullTaskResultsReturn(boolean blocking) {
        if (blocking) {
            ChunkChurnStats.get().end(ChunkChurnStats.Phase.CULL_WAIT);
        }
    }

    public static void processChunkBuildsStart() {
        ChunkChurnStats.get().begin(ChunkChurnStats.Phase.CHUNK_BUILDS);
    }

    public static void processChunkBuildsReturn() {
        ChunkChurnStats.get().end(ChunkChurnStats.Phase.CHUNK_BUILDS);
    }
}
