package dev.ostrel.client.perf;

import dev.ostrel.client.platform.Platform;

/** How long each frame waits in command submission (the fence) and in presentation (the swap). */
public final class PresentTimer {
    private PresentTimer() {}

    private static final double AVG = 1.0 / 30;

    private static long fenceAcc;
    private static long swapAcc;
    private static long submitAt = -1;
    private static long presentAt = -1;
    private static volatile long lastFence;
    private static volatile long lastSwap;
    private static volatile double fenceAvgMs = -1;
    private static volatile double swapAvgMs = -1;
    private static volatile long frames;
    private static volatile boolean armed;

    public static boolean enabled() {
        return PerfTweaks.presentTimer();
    }

    private static long now() {
        return Platform.get().clock().nanoTime();
    }

    public static synchronized void beginSubmit() {
        submitAt = now();
    }

    public static synchronized void endSubmit() {
        if (submitAt >= 0) {
            fenceAcc += now() - submitAt;
            submitAt = -1;
        }
    }

    public static synchronized void beginPresent() {
        presentAt = now();
    }

    public static synchronized void endPresent() {
        if (presentAt >= 0) {
            swapAcc += now() - presentAt;
            presentAt = -1;
        }
    }

    /** Publishes the frame's fence and swap times (switch on) and clears the accumulators. */
    public static synchronized void endFrame() {
        if (enabled()) {
            armed = true;
            lastFence = fenceAcc;
            lastSwap = swapAcc;
            fenceAvgMs = fenceAvgMs < 0 ? fenceAcc / 1e6 : fenceAvgMs + (fenceAcc / 1e6 - fenceAvgMs) * AVG;
            swapAvgMs = swapAvgMs < 0 ? swapAcc / 1e6 : swapAvgMs + (swapAcc / 1e6 - swapAvgMs) * AVG;
            frames++;
        }
        fenceAcc = 0;
        swapAcc = 0;
    }

    public static long lastSwapNanos() {
        return lastSwap;
    }

    public static long lastFenceNanos() {
        return lastFence;
    }

    public static long lastWaitNanos() {
        return lastSwap + lastFence;
    }

    public static double swapMillisAvg() {
        return swapAvgMs;
    }

    public static double fenceMillisAvg() {
        return fenceAvgMs;
    }

    public static long frames() {
        return frames;
    }

    public static boolean engaged() {
        return armed;
    }

    // names the hooks use
    public static void submitStart() {
        beginSubmit();
    }

    public static void submitEnd() {
        endSubmit();
    }

    public static void presentStart() {
        beginPresent();
    }

    public static void presentEnd() {
        endPresent();
    }

    public static long lastSubmitNanos() {
        return lastFence;
    }

    public static long lastPresentNanos() {
        return lastSwap;
    }

    static synchronized void reset() {
        fenceAcc = swapAcc = 0;
        submitAt = presentAt = -1;
        lastFence = lastSwap = 0;
        fenceAvgMs = swapAvgMs = -1;
        frames = 0;
        armed = false;
    }
}
