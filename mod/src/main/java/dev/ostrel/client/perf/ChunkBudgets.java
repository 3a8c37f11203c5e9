package dev.ostrel.client.perf;

/** Time budgets for chunk submissions and chunk events. */
public final class ChunkBudgets {
    private ChunkBudgets() {}

    public static final int CLONE_CACHE_SIZE = 2048;

    public static boolean submitBudgetLeft(boolean sodiumBudgetLeft) {
        return sodiumBudgetLeft;
    }

    public static <T> T countDeferred(T next) {
        return next;
    }

    public static <T> T eventSlice(T queue) {
        return queue;
    }
}
