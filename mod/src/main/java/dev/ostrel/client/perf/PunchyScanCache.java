package dev.ostrel.client.perf;

import java.util.Map;
import java.util.Optional;
import java.util.concurrent.ConcurrentHashMap;

/** Caches the outline-pack bypass answers of the Punchy mod. */
public final class PunchyScanCache {
    private PunchyScanCache() {}

    private static final Map<Object, Boolean> CACHE = new ConcurrentHashMap<>();

    public static Optional<Boolean> cached(Object key) {
        return PerfTweaks.punchyScanCache() ? Optional.ofNullable(CACHE.get(key)) : Optional.empty();
    }

    public static void store(Object key, boolean answer) {
        if (PerfTweaks.punchyScanCache()) {
            CACHE.put(key, answer);
        }
    }

    public static void invalidate() {
        CACHE.clear();
    }
}
