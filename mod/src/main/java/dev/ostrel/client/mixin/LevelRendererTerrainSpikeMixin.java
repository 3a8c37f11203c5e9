package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.PerfTweaks;
import dev.ostrel.client.perf.TerrainSpike;

/** Builds the terrain draw list itself; true cancels the game's own. */
public final class LevelRendererTerrainSpikeMixin {
    private LevelRendererTerrainSpikeMixin() {}

    public static boolean ostrel$prepareChunkRenders() {
        return PerfTweaks.terrainSpike() && TerrainSpike.prepare();
    }
}
