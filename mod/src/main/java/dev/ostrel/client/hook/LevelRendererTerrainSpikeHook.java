package dev.ostrel.client.hook;

import dev.ostrel.client.perf.PerfTweaks;
import dev.ostrel.client.perf.TerrainSpike;

/** Builds the terrain draw list itself; true cancels the game's own. */
public final class LevelRendererTerrainSpikeHook {
    private LevelRendererTerrainSpikeHook() {}

    public static boolean prepareChunkRenders() {
        return PerfTweaks.terrainSpike() && TerrainSpike.prepare();
    }
}
