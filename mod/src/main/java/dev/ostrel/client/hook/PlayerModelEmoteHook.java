package dev.ostrel.client.hook;

import dev.ostrel.client.emotes.engine.EmoteEngine;

/** Applies the emote pose last, after other mods' hooks (weaving priority 2000). */
public final class PlayerModelEmoteHook {
    private PlayerModelEmoteHook() {}

    public static final int PRIORITY = 2000;

    /** The game's player model and the render state it was just posed for. */
    public static void setupAnim(Object model, Object state) {
        EmoteEngine.apply(model, state);
    }
}
