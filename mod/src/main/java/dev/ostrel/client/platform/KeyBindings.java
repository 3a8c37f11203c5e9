package dev.ostrel.client.platform;

import java.util.Optional;

/** Key bindings shown in the game's controls screen. */
public interface KeyBindings {
    /** Whether the game knows a key of that name ("key.keyboard.c"). */
    boolean knowsKey(String keyName);

    /**
     * Registers a binding in a category; the default key may be empty (unbound).
     * The returned handle is polled on the client thread.
     */
    KeyHandle register(String category, String translationKey, Optional<String> defaultKey);

    interface KeyHandle {
        /** Consumes one pending press; false when none is left. */
        boolean consumeClick();

        boolean isDown();

        /** Whether a key event with that key code is this binding's key; false where the game cannot tell. */
        default boolean matches(int keyCode) {
            return false;
        }
    }
}
