package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.perf.ChunkChurnStats;

/** Chunk-event processing timing in Sodium. */
public final class SodiumChunkEventsStatsMixin {
    private SodiumChunkEventsStatsMixin() {}

    public static void ostrel$processChunkEventsStart() {
        ChunkChurnStats.eventsStart();
    }

    public static void ostrel$processChunkEventsReturn() {
        ChunkChurnStats.eventsEnd();
    }
}
