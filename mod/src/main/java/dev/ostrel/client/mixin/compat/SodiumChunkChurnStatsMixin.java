package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.perf.ChunkChurnStats;

/** Frame edge, blocking cull-wait and build-processing timing in Sodium. */
public final class SodiumChunkChurnStatsMixin {
    private SodiumChunkChurnStatsMixin() {}

    public static void ostrel$prepareRender() {
        ChunkChurnStats.get().beginFrame();
    }

    public static void ostrel$consumeCullTaskResultsStart(boolean blocking) {
        if (blocking) {
            ChunkChurnStats.get().begin(ChunkChurnStats.Phase.CULL_WAIT);
        }
    }

    public static void ostrel$consumeCullTaskResultsReturn(boolean blocking) {
        if (blocking) {
            ChunkChurnStats.get().end(ChunkChurnStats.Phase.CULL_WAIT);
        }
    }

    public static void ostrel$processChunkBuildsStart() {
        ChunkChurnStats.get().begin(ChunkChurnStats.Phase.CHUNK_BUILDS);
    }

    public static void ostrel$processChunkBuildsReturn() {
        ChunkChurnStats.get().end(ChunkChurnStats.Phase.CHUNK_BUILDS);
    }
}
