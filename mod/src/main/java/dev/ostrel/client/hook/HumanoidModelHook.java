package dev.ostrel.client.hook;

import dev.ostrel.client.emotes.engine.EmoteEngine;

/** Applies the emote base pose after the humanoid model's animation. */
public final class HumanoidModelHook {
    private HumanoidModelHook() {}

    /** The game's model and the render state it was just posed for. */
    public static void setupAnim(Object model, Object state) {
        EmoteEngine.applyBase(model, state);
    }
}
