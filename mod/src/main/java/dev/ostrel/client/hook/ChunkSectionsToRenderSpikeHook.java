package dev.ostrel.client.hook;

import dev.ostrel.client.perf.PerfTweaks;
import dev.ostrel.client.perf.TerrainMultiDraw;

/** Submits a terrain group as one multi-draw where eligible; true cancels the game's own. */
public final class ChunkSectionsToRenderSpikeHook {
    private ChunkSectionsToRenderSpikeHook() {}

    public static boolean renderGroup(Object group) {
        return PerfTweaks.terrainMultiDraw() && TerrainMultiDraw.renderGroup(group);
    }
}
