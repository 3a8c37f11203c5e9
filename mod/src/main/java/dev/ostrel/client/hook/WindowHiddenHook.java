package dev.ostrel.client.hook;

import dev.ostrel.client.base.LauncherContract;

/** Creates the game window hidden and unfocused when ostrel.window.hidden is true. */
public final class WindowHiddenHook {
    private WindowHiddenHook() {}

    public static final int HINT_FOCUSED = 0x20001;
    public static final int HINT_VISIBLE = 0x20004;
    public static final int HINT_FOCUS_ON_SHOW = 0x2000C;
    private static final boolean HIDDEN = "true".equals(System.getProperty(LauncherContract.WINDOW_HIDDEN));

    /** The window hints to set to 0 before the window is created; none unless hidden. */
    public static int[] hintsBeforeCreate() {
        return hints(HIDDEN);
    }

    public static int[] hints(boolean hidden) {
        return hidden ? new int[] {HINT_VISIBLE, HINT_FOCUSED, HINT_FOCUS_ON_SHOW} : new int[0];
    }
}
