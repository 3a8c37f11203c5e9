package dev.ostrel.client.mixin;

import dev.ostrel.client.features.modules.Freecam;

/** Empties the key input while freecam is active. */
public final class KeyboardInputMixin {
    private KeyboardInputMixin() {}

    /** Whether the tick's key input and move vector are cleared. */
    public static boolean ostrel$tick() {
        return Freecam.active();
    }
}
