package dev.ostrel.client.features.modules;

/** Counts clicks per second for the keystrokes and CPS widgets. */
public final class InputTracker {
    private InputTracker() {}

    private static volatile long clicks;

    public static void onButton(int button, boolean pressed) {
        if (pressed) {
            clicks++;
        }
    }

    public static long clicks() {
        return clicks;
    }
}
