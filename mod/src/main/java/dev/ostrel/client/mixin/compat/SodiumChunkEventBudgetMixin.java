package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.perf.ChunkBudgets;
import dev.ostrel.client.perf.PerfTweaks;

/** Processes a budgeted slice of Sodium's chunk load queue per frame. */
public final class SodiumChunkEventBudgetMixin {
    private SodiumChunkEventBudgetMixin() {}

    public static <T> T ostrel$loadQueueRead(T queue) {
        return PerfTweaks.chunkEventBudget() ? ChunkBudgets.eventSlice(queue) : queue;
    }

    public static <T> T ostrel$loadQueueClear(T queue) {
        return PerfTweaks.chunkEventBudget() ? ChunkBudgets.eventSlice(queue) : queue;
    }
}
