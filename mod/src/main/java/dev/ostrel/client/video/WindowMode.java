package dev.ostrel.client.video;

/** The window mode, with borderless fullscreen where the system has it. */
public final class WindowMode {
    private WindowMode() {}

    private static volatile boolean ready;

    public static void init() {
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }

    /** Whether the game's own mode change is taken over (borderless fullscreen). */
    public static boolean takeOverSetMode(boolean fullscreen) {
        return false;
    }

    public static boolean borderless() {
        return false;
    }
}
