package dev.ostrel.client.hook.compat;

import dev.ostrel.client.perf.ChunkBudgets;
import dev.ostrel.client.perf.PerfTweaks;

/** Raises Sodium's cloned-section cache from 512 to 2048 when the switch is on. */
public final class SodiumChunkCloneCacheHook {
    private SodiumChunkCloneCacheHook() {}

    public static int cacheSize(int original) {
        return PerfTweaks.chunkCloneCache() ? ChunkBudgets.CLONE_CACHE_SIZE : original;
    }
}
