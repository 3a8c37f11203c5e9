package dev.ostrel.client.hook;

import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.perf.RenderStatePool;

/**
 * Arms the render-state pool for the extracting thread around one entity; at the end, the entity and the
 * state extracted for it meet, and the emote engine notes whose state it is.
 */
public final class LevelExtractorStatePoolHook {
    private LevelExtractorStatePoolHook() {}

    public static void extractEntityStart() {
        RenderStatePool.arm();
    }

    public static void extractEntityReturn(Object entity, float partialTick, Object state) {
        RenderStatePool.disarm();
        EmoteEngine.extracted(entity, state, partialTick);
    }
}
