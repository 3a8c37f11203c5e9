package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.perf.ChunkChurnStats;

/** Frame edge, blocking cull-wait and build-processing timing in Sodium. */
public final class SodiumChunkChurnStatsMixin {
    private SodiumChunkChurnStatsMixin() {}

    public static void ostrel$prepareRender() {
        ChunkChurnStats.frameEdge();
    }

    public static void ostrel$consumeCullTaskResultsStart(boolean blocking) {
        if (blocking) {
            ChunkChurnStats.cullWaitStart();
        }
    }

    public static void ostrel$consumeCullTaskResultsReturn(boolean blocking) {
        if (blocking) {
            ChunkChurnStats.cullWaitEnd();
        }
    }

    public static void ostrel$processChunkBuildsStart() {
        ChunkChurnStats.buildsStart();
    }

    public static void ostrel$processChunkBuildsReturn() {
        ChunkChurnStats.buildsEnd();
    }
}
