package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.perf.ChunkChurnStats;

/** Chunk-event processing timing in Sodium. */
public final class SodiumChunkEventsStatsMixin {
    private SodiumChunkEventsStatsMixin() {}

    public static void ostrel$processChunkEventsStart() {
        ChunkChurnStats.get().begin(ChunkChurnStats.Phase.CHUNK_EVENTS);
    }

    public static void ostrel$processChunkEventsReturn() {
        ChunkChurnStats.get().end(ChunkChurnStats.Phase.CHUNK_EVENTS);
    }
}
