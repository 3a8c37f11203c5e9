package dev.ostrel.client.perf;

import java.util.concurrent.atomic.AtomicLong;

/** Tells the HUD compositor that chat changed and the HUD must be captured again. */
public final class HudCompositorSignals {
    private HudCompositorSignals() {}

    private static final AtomicLong SIGNALS = new AtomicLong();

    public static void signal() {
        SIGNALS.incrementAndGet();
    }

    public static long count() {
        return SIGNALS.get();
    }
}
