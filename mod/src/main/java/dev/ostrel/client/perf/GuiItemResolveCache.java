package dev.ostrel.client.perf;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.Supplier;

/** Caches resolved GUI item models for one client tick. */
public final class GuiItemResolveCache {
    private GuiItemResolveCache() {}

    private static final Map<Object, Object> CACHE = new ConcurrentHashMap<>();

    @SuppressWarnings("unchecked")
    public static <T> T resolve(Object key, Supplier<T> compute) {
        if (!PerfTweaks.guiItemResolveCache() || key == null) {
            return compute.get();
        }
        return (T) CACHE.computeIfAbsent(key, k -> compute.get());
    }

    /** Drops every cached model (each tick and after a resource reload). */
    public static void invalidate() {
        CACHE.clear();
    }

    public static int size() {
        return CACHE.size();
    }
}
