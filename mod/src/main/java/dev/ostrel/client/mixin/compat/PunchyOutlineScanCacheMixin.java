package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.perf.PunchyScanCache;
import java.util.Optional;

/** Answers the outline-pack bypass test from the cache and stores computed answers. */
public final class PunchyOutlineScanCacheMixin {
    private PunchyOutlineScanCacheMixin() {}

    public static Optional<Boolean> ostrel$isOutlinePackBypassActive(Object key) {
        return PunchyScanCache.cached(key);
    }

    public static void ostrel$isOutlinePackBypassActiveReturn(Object key, boolean answer) {
        PunchyScanCache.store(key, answer);
    }
}
