package dev.ostrel.client.cosmetics.data;

import dev.ostrel.client.base.OstrelLog;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * Keeps content from breaking the frame: a failing piece, script or hook is reported once and
 * switched off by its name; a layer that is slow on 20 frames in a row switches all cosmetics off.
 */
public final class ContentGuard {
    public static final ContentGuard GLOBAL = new ContentGuard();
    public static final long FRAME_BUDGET_NANOS = 8_000_000L;
    public static final int STRIKES = 20;
    static final int MAX_LOGGED_NAMES = 256;
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    private final Set<String> failed = ConcurrentHashMap.newKeySet();
    private final AtomicInteger logged = new AtomicInteger();
    private volatile boolean off;
    private int strikes;

    public static boolean fatal(Throwable t) {
        return t instanceof OutOfMemoryError;
    }

    public void report(String name, Throwable t) {
        if (failed.add(name) && logged.getAndIncrement() < MAX_LOGGED_NAMES) {
            LOG.error("Ostrel content: {} failed and is disabled for this session", name, t);
        } else {
            failed.add(name);
        }
    }

    /** Runs the action unless its name failed before; false when it did not complete. */
    public boolean run(String name, Runnable action) {
        if (failed.contains(name)) {
            return false;
        }
        try {
            action.run();
            return true;
        } catch (Throwable t) {
            if (fatal(t)) {
                throw (OutOfMemoryError) t;
            }
            report(name, t);
            return false;
        }
    }

    public boolean failed(String name) {
        return failed.contains(name);
    }

    public void frame(long nanos) {
        if (off) {
            return;
        }
        if (nanos > FRAME_BUDGET_NANOS) {
            if (++strikes >= STRIKES) {
                disable(OstrelLog.format("the Ostrel layer needed more than 8 ms on 20 frames in a row (last: {} ms)",
                        nanos / 1_000_000L));
            }
        } else {
            strikes = 0;
        }
    }

    public synchronized void disable(String reason) {
        if (!off) {
            off = true;
            LOG.error("Ostrel content: cosmetics and data-driven pieces switched off for this session — {}", reason);
        }
    }

    public boolean off() {
        return off;
    }
}
