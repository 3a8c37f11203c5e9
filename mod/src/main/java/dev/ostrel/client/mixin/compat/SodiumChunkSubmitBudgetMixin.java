package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.perf.ChunkBudgets;
import dev.ostrel.client.perf.PerfTweaks;

/** Adds the time budget to Sodium's own submission budget and counts deferred submissions. */
public final class SodiumChunkSubmitBudgetMixin {
    private SodiumChunkSubmitBudgetMixin() {}

    public static boolean ostrel$hasBudgetRemaining(boolean sodiumBudget) {
        return PerfTweaks.chunkSubmitBudget() ? ChunkBudgets.submitBudgetLeft(sodiumBudget) : sodiumBudget;
    }

    public static <T> T ostrel$dequeueNextSectionPos(T next) {
        return ChunkBudgets.countDeferred(next);
    }
}
