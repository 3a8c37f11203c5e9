package dev.ostrel.client.modules;

import dev.ostrel.client.platform.Platform;
import java.util.function.LongSupplier;

/** Estimates the server's tick rate from the spacing of its time updates. */
public final class TpsTracker {
    private TpsTracker() {}

    private static final long[] RING = new long[10];
    private static int count;
    private static int write;
    private static long last = Long.MIN_VALUE;
    private static volatile long updates;
    private static LongSupplier millis = () -> Platform.get().clock().currentTimeMillis();

    public static synchronized void onTimeSync(long gameTime) {
        updates++;
        long now = millis.getAsLong();
        if (last != Long.MIN_VALUE) {
            long interval = now - last;
            if (interval > 200 && interval < 10_000) {
                RING[write] = interval;
                write = (write + 1) % RING.length;
                count = Math.min(RING.length, count + 1);
            }
        }
        last = now;
    }

    /** Ticks per second, at most 20; -1 with fewer than three kept intervals. */
    public static synchronized double tps() {
        if (count < 3) {
            return -1;
        }
        double sum = 0;
        for (int i = 0; i < count; i++) {
            sum += RING[i];
        }
        return Math.min(20, 20_000 / (sum / count));
    }

    public static synchronized void reset() {
        count = 0;
        write = 0;
        last = Long.MIN_VALUE;
    }

    public static long updates() {
        return updates;
    }

    static synchronized void useClock(LongSupplier clock) {
        millis = clock;
        reset();
    }
}
