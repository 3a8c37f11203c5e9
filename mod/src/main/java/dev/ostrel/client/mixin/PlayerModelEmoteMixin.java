package dev.ostrel.client.mixin;

import dev.ostrel.client.emotes.engine.EmoteEngine;

/** Applies the emote pose last, after other mods' hooks (weaving priority 2000). */
public final class PlayerModelEmoteMixin {
    private PlayerModelEmoteMixin() {}

    public static final int PRIORITY = 2000;

    public static void ostrel$setupAnim(Object model) {
        EmoteEngine.apply(model);
    }
}
