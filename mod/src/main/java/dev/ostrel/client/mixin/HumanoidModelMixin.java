package dev.ostrel.client.mixin;

import dev.ostrel.client.emotes.engine.EmoteEngine;

/** Applies the emote base pose after the humanoid model's animation. */
public final class HumanoidModelMixin {
    private HumanoidModelMixin() {}

    public static void ostrel$setupAnim(Object model) {
        EmoteEngine.applyBase(model);
    }
}
