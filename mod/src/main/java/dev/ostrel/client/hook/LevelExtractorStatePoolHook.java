package dev.ostrel.client.hook;

import dev.ostrel.client.perf.RenderStatePool;

/** Arms the render-state pool for the extracting thread around one entity. */
public final class LevelExtractorStatePoolHook {
    private LevelExtractorStatePoolHook() {}

    public static void extractEntityStart() {
        RenderStatePool.arm();
    }

    public static void extractEntityReturn() {
        RenderStatePool.disarm();
    }
}
