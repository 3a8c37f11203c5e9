package dev.ostrel.client.features;

import dev.ostrel.client.perf.GpuFrameTimer;
import dev.ostrel.client.perf.PresentTimer;
import java.util.Arrays;
import java.util.function.LongConsumer;
import java.util.function.LongSupplier;

/**
 * Process-wide frame-time statistics: a ring of the last 4,096 frames, stalls of a second or more
 * kept apart, the longest frame, the 1% low and the GPU share.
 */
public final class FrameStats {
    private FrameStats() {}

    public static final int RING = 4096;
    public static final long STALL_NANOS = 1_000_000_000L;

    private static final long[] ring = new long[RING];
    private static final long[] scratch = new long[RING];
    private static int write;
    private static int count;
    private static long lowAtMillis = Long.MIN_VALUE;
    private static double lowValue = -1;
    private static long stalls;
    private static long stallNanos;
    private static long maxNanos;
    private static volatile long gpuNanos = -1;
    private static volatile int gpuUtil = -1;
    private static LongSupplier millis = () -> dev.ostrel.client.platform.Platform.get().clock().currentTimeMillis();

    private static volatile LongConsumer frameListener = nanos -> {};

    /** Where each frame under a second also goes: the usage summary, set by the start-up. */
    public static void onFrame(LongConsumer listener) {
        frameListener = listener == null ? nanos -> {} : listener;
    }

    /** Called once per frame with the frame's duration. */
    public static synchronized void recordFrameNanos(long nanos) {
        PresentTimer.endFrame();
        if (nanos <= 0) {
            return;
        }
        maxNanos = Math.max(maxNanos, nanos);
        if (nanos >= STALL_NANOS) {
            stalls++;
            stallNanos += nanos;
            return;
        }
        frameListener.accept(nanos);
        ring[write] = nanos;
        write = (write + 1) % RING;
        count = Math.min(RING, count + 1);
        long gpu = GpuFrameTimer.sampleFrame();
        gpuNanos = gpu;
        gpuUtil = gpu < 0 ? -1 : (int) (gpu * 100 / nanos);
    }

    /** The mean frame rate of the slowest 1% of the ring, recomputed at most once a second; -1 when unknown. */
    public static synchronized double onePercentLowFps() {
        long now = millis.getAsLong();
        if (lowAtMillis != Long.MIN_VALUE && now - lowAtMillis < 1000) {
            return lowValue;
        }
        lowAtMillis = now;
        lowValue = computeLow();
        return lowValue;
    }

    private static double computeLow() {
        if (count < 128) {
            return -1;
        }
        System.arraycopy(ring, 0, scratch, 0, count);
        Arrays.sort(scratch, 0, count);
        int k = Math.max(1, count / 100);
        double sum = 0;
        for (int i = count - k; i < count; i++) {
            sum += scratch[i];
        }
        double mean = sum / k;
        return mean > 0 ? 1e9 / mean : -1;
    }

    public static synchronized long stallCount() {
        return stalls;
    }

    public static synchronized double stallTotalMs() {
        return stallNanos / 1e6;
    }

    public static synchronized double maxFrameMs() {
        return maxNanos / 1e6;
    }

    public static synchronized int frames() {
        return count;
    }

    public static int gpuUtilization() {
        return gpuUtil;
    }

    public static long gpuFrameNanos() {
        return gpuNanos;
    }

    /** Forgets everything (tests, and a fresh benchmark run); the clock gives wall-clock milliseconds. */
    public static synchronized void reset(LongSupplier clockMillis) {
        Arrays.fill(ring, 0);
        write = 0;
        count = 0;
        lowAtMillis = Long.MIN_VALUE;
        lowValue = -1;
        stalls = 0;
        stallNanos = 0;
        maxNanos = 0;
        gpuNanos = -1;
        gpuUtil = -1;
        if (clockMillis != null) {
            millis = clockMillis;
        }
    }
}
