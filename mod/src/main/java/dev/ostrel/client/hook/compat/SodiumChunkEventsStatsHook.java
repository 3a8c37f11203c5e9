package dev.ostrel.client.hook.compat;

import dev.ostrel.client.perf.ChunkChurnStats;

/** Chunk-event processing timing in Sodium. */
public final class SodiumChunkEventsStatsHook {
    private SodiumChunkEventsStatsHook() {}

    public static void processChunkEventsStart() {
        ChunkChurnStats.get().begin(ChunkChurnStats.Phase.CHUNK_EVENTS);
    }

    public static void processChunkEventsReturn() {
        ChunkChurnStats.get().end(ChunkChurnStats.Phase.CHUNK_EVENTS);
    }
}
