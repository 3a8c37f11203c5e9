package dev.ostrel.client.hook.compat;

import dev.ostrel.client.perf.PunchyScanCache;
import java.util.Optional;

/** Answers the outline-pack bypass test from the cache and stores computed answers. */
public final class PunchyOutlineScanCacheHook {
    private PunchyOutlineScanCacheHook() {}

    public static Optional<Boolean> isOutlinePackBypassActive(Object key) {
        return PunchyScanCache.cached(key);
    }

    public static void isOutlinePackBypassActiveReturn(Object key, boolean answer) {
        PunchyScanCache.store(key, answer);
    }
}
