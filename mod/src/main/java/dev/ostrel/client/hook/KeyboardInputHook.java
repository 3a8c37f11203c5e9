package dev.ostrel.client.hook;

import dev.ostrel.client.modules.Freecam;

/** Empties the key input while freecam is active. */
public final class KeyboardInputHook {
    private KeyboardInputHook() {}

    /** Whether the tick's key input and move vector are cleared. */
    public static boolean tick() {
        return Freecam.active();
    }
}
