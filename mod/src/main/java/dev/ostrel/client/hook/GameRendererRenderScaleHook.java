package dev.ostrel.client.hook;

import dev.ostrel.client.perf.RenderScale;

/** Swaps in the reduced world target and restores the main one at frame and resize boundaries. */
public final class GameRendererRenderScaleHook {
    private GameRendererRenderScaleHook() {}

    public static void renderLevelStart() {
        RenderScale.beginLevel();
    }

    public static void afterLevelRender() {
        RenderScale.afterLevel();
    }

    public static void renderLevelReturn() {
        RenderScale.endLevel();
    }

    public static void renderStart() {
        RenderScale.beginFrame();
    }

    public static void resize(int width, int height) {
        RenderScale.resize(width, height);
    }
}
