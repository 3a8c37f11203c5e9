package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.RenderStatePool;

/** Arms the render-state pool for the extracting thread around one entity. */
public final class LevelExtractorStatePoolMixin {
    private LevelExtractorStatePoolMixin() {}

    public static void ostrel$extractEntityStart() {
        RenderStatePool.arm();
    }

    public static void ostrel$extractEntityReturn() {
        RenderStatePool.disarm();
    }
}
