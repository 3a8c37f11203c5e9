package dev.ostrel.client.hook;

import dev.ostrel.client.emotes.engine.EmoteEngine;

/** Applies the emote base pose after the humanoid model's animation. */
public final class HumanoidModelHook {
    private HumanoidModelHook() {}

    public static void setupAnim(Object model) {
        EmoteEngine.applyBase(model);
    }
}
