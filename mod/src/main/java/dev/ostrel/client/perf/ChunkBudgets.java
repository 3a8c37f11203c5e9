package dev.ostrel.client.perf;

/** The raised ceiling of Sodium's cloned-section cache (its own is 512). */
public final class ChunkBudgets {
    private ChunkBudgets() {}

    public static final int CLONE_CACHE_SIZE = 2048;
}
