package dev.ostrel.client.perf;

import dev.ostrel.client.platform.Platform;

/** Times command submission and presentation while the present timer is on. */
public final class PresentTimer {
    private PresentTimer() {}

    private static long submitStart;
    private static long presentStart;
    private static volatile long lastSubmitNanos;
    private static volatile long lastPresentNanos;

    public static void submitStart() {
        submitStart = PerfTweaks.presentTimer() ? Platform.get().clock().nanoTime() : 0;
    }

    public static void submitEnd() {
        if (submitStart != 0) {
            lastSubmitNanos = Platform.get().clock().nanoTime() - submitStart;
        }
    }

    public static void presentStart() {
        presentStart = PerfTweaks.presentTimer() ? Platform.get().clock().nanoTime() : 0;
    }

    public static void presentEnd() {
        if (presentStart != 0) {
            lastPresentNanos = Platform.get().clock().nanoTime() - presentStart;
        }
    }

    public static long lastSubmitNanos() {
        return lastSubmitNanos;
    }

    public static long lastPresentNanos() {
        return lastPresentNanos;
    }
}
