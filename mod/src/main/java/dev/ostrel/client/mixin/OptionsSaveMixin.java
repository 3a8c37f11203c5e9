package dev.ostrel.client.mixin;

import dev.ostrel.client.features.modules.Fullbright;

/** Keeps fullbright's boosted gamma out of the saved options. */
public final class OptionsSaveMixin {
    private OptionsSaveMixin() {}

    public static void ostrel$saveStart() {
        Fullbright.beforeOptionsSave();
    }

    public static void ostrel$saveReturn() {
        Fullbright.afterOptionsSave();
    }
}
