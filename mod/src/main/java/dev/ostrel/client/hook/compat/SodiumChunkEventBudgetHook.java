package dev.ostrel.client.hook.compat;

import dev.ostrel.client.perf.ChunkCoalesce;
import java.util.Set;

/**
 * Processes a budgeted slice of Sodium's chunk load queue per frame. Sodium reads the queue twice,
 * to walk it and to clear it; the second read gets the same slice so only processed entries clear.
 */
public final class SodiumChunkEventBudgetHook {
    private SodiumChunkEventBudgetHook() {}

    private static Set<?> slice;

    @SuppressWarnings("unchecked")
    public static <T> Set<T> loadQueueRead(Set<T> queue) {
        Set<T> s = ChunkCoalesce.get().sliceLoadQueue(queue);
        slice = s == queue ? null : s;
        return s;
    }

    @SuppressWarnings("unchecked")
    public static <T> Set<T> loadQueueClear(Set<T> queue) {
        Set<T> s = slice == null ? queue : (Set<T>) slice;
        slice = null;
        return s;
    }
}
