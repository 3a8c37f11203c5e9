package dev.ostrel.client.ui;

/** Adds the main screen's entry to the pause menu. */
public final class PauseMenuHook {
    private PauseMenuHook() {}

    private static volatile boolean ready;

    public static void init() {
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }
}
