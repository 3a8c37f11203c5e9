package dev.ostrel.client.hook;

import dev.ostrel.client.emotes.engine.EmoteEngine;

/** Applies the emote pose last, after other mods' hooks (weaving priority 2000). */
public final class PlayerModelEmoteHook {
    private PlayerModelEmoteHook() {}

    public static final int PRIORITY = 2000;

    public static void setupAnim(Object model) {
        EmoteEngine.apply(model);
    }
}
