package dev.ostrel.client.mixin;

import dev.ostrel.client.video.WindowMode;

/** Borderless fullscreen; reports a soft screen while borderless. */
public final class WindowBorderlessMixin {
    private WindowBorderlessMixin() {}

    /** True cancels the game's mode change. */
    public static boolean ostrel$setMode(boolean fullscreen) {
        return WindowMode.takeOverSetMode(fullscreen);
    }

    public static boolean ostrel$isSoftScreen() {
        return WindowMode.borderless();
    }
}
