package dev.ostrel.client.video;

/** The frame-rate mode while the game is inactive. */
public final class InactivityFpsMode {
    private InactivityFpsMode() {}

    private static volatile boolean ready;

    public static void init() {
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }

    /** Whether the mode bypasses the game's own idle throttles. */
    public static boolean bypassesThrottles() {
        return false;
    }
}
