package dev.ostrel.client.hook;

import dev.ostrel.client.emotes.engine.EmoteEngine;

/** Re-asserts the emote pose before each render layer draws. */
public final class LivingEntityRendererEmoteLayerHook {
    private LivingEntityRendererEmoteLayerHook() {}

    public static void beforeLayer(Object model) {
        EmoteEngine.assertLayerPose(model);
    }
}
