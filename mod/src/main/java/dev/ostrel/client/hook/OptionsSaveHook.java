package dev.ostrel.client.hook;

import dev.ostrel.client.modules.Fullbright;

/** Keeps fullbright's boosted gamma out of the saved options. */
public final class OptionsSaveHook {
    private OptionsSaveHook() {}

    public static void saveStart() {
        Fullbright.beforeOptionsSave();
    }

    public static void saveReturn() {
        Fullbright.afterOptionsSave();
    }
}
