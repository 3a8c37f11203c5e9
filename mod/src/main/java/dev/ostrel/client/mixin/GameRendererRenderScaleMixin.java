package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.RenderScale;

/** Swaps in the reduced world target and restores the main one at frame and resize boundaries. */
public final class GameRendererRenderScaleMixin {
    private GameRendererRenderScaleMixin() {}

    public static void ostrel$renderLevelStart() {
        RenderScale.beginLevel();
    }

    public static void ostrel$afterLevelRender() {
        RenderScale.afterLevel();
    }

    public static void ostrel$renderLevelReturn() {
        RenderScale.endLevel();
    }

    public static void ostrel$renderStart() {
        RenderScale.beginFrame();
    }

    public static void ostrel$resize(int width, int height) {
        RenderScale.resize(width, height);
    }
}
