package dev.ostrel.client.hook;

import dev.ostrel.client.video.WindowMode;

/** Borderless fullscreen; reports a soft screen while borderless. */
public final class WindowBorderlessHook {
    private WindowBorderlessHook() {}

    /** True cancels the game's mode change. */
    public static boolean setMode() {
        return WindowMode.takeOverSetMode();
    }

    public static boolean isSoftScreen() {
        return WindowMode.borderless();
    }
}
