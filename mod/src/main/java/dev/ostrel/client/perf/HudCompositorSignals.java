package dev.ostrel.client.perf;

import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicLong;

/** Tells the HUD compositor that chat changed and the HUD must be captured again; any thread. */
public final class HudCompositorSignals {
    private HudCompositorSignals() {}

    private static final AtomicLong SIGNALS = new AtomicLong();
    private static final AtomicBoolean PENDING = new AtomicBoolean();

    public static void signal() {
        SIGNALS.incrementAndGet();
        PENDING.set(true);
    }

    /** Whether a signal arrived since the last call; consumes it. */
    public static boolean consume() {
        return PENDING.getAndSet(false);
    }

    public static long count() {
        return SIGNALS.get();
    }
}
