package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.perf.ChunkChurnStats;

/** Adds the time budget to Sodium's own submission budget and counts deferred submissions. */
public final class SodiumChunkSubmitBudgetMixin {
    private SodiumChunkSubmitBudgetMixin() {}

    public static boolean ostrel$hasBudgetRemaining(boolean sodiumBudget) {
        return ChunkChurnStats.get().hasBudgetRemaining(sodiumBudget);
    }

    public static <T> T ostrel$dequeueNextSectionPos(T next) {
        if (next != null) {
            ChunkChurnStats.get().noteDeferredSubmit();
        }
        return next;
    }
}
