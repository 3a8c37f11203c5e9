package dev.ostrel.client.hook.compat;

import dev.ostrel.client.perf.ChunkChurnStats;

/** Adds the time budget to Sodium's own submission budget and counts deferred submissions. */
public final class SodiumChunkSubmitBudgetHook {
    private SodiumChunkSubmitBudgetHook() {}

    public static boolean hasBudgetRemaining(boolean sodiumBudget) {
        return ChunkChurnStats.get().hasBudgetRemaining(sodiumBudget);
    }

    public static <T> T dequeueNextSectionPos(T next) {
        if (next != null) {
            ChunkChurnStats.get().noteDeferredSubmit();
        }
        return next;
    }
}
