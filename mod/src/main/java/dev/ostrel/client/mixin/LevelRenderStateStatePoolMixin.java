package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.RenderStatePool;

/** Hands the frame's entity render states back to the pool when the level state resets. */
public final class LevelRenderStateStatePoolMixin {
    private LevelRenderStateStatePoolMixin() {}

    public static void ostrel$reset() {
        RenderStatePool.releaseFrame();
    }
}
