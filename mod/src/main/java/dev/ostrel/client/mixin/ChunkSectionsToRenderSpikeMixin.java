package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.PerfTweaks;
import dev.ostrel.client.perf.TerrainMultiDraw;

/** Submits a terrain group as one multi-draw where eligible; true cancels the game's own. */
public final class ChunkSectionsToRenderSpikeMixin {
    private ChunkSectionsToRenderSpikeMixin() {}

    public static boolean ostrel$renderGroup(Object group) {
        return PerfTweaks.terrainMultiDraw() && TerrainMultiDraw.renderGroup(group);
    }
}
