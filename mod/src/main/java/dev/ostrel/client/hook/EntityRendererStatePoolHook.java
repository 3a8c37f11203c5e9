package dev.ostrel.client.hook;

import dev.ostrel.client.perf.RenderStatePool;
import java.util.function.Supplier;

/** Entity render states come from the pool instead of a fresh allocation. */
public final class EntityRendererStatePoolHook {
    private EntityRendererStatePoolHook() {}

    /** Replaces the renderer's allocation of a render state. */
    public static <T> T createRenderState(Class<T> type, Supplier<T> allocate) {
        return RenderStatePool.take(type, allocate);
    }
}
