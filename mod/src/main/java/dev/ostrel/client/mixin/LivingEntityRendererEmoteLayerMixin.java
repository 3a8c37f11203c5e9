package dev.ostrel.client.mixin;

import dev.ostrel.client.emotes.engine.EmoteEngine;

/** Re-asserts the emote pose before each render layer draws. */
public final class LivingEntityRendererEmoteLayerMixin {
    private LivingEntityRendererEmoteLayerMixin() {}

    public static void ostrel$beforeLayer(Object model) {
        EmoteEngine.assertLayerPose(model);
    }
}
