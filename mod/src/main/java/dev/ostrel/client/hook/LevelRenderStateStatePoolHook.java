package dev.ostrel.client.hook;

import dev.ostrel.client.perf.RenderStatePool;

/** Hands the frame's entity render states back to the pool when the level state resets. */
public final class LevelRenderStateStatePoolHook {
    private LevelRenderStateStatePoolHook() {}

    public static void reset() {
        RenderStatePool.releaseFrame();
    }
}
