package dev.ostrel.client.mixin;

import dev.ostrel.client.features.modules.LowShield;

/** Low shield in the first-person hands renderer (game 26.3). */
public final class FirstPersonHandsRendererMixin {
    private FirstPersonHandsRendererMixin() {}

    public static void ostrel$applyItemArmTransform(Object poseStack) {
        LowShield.apply(poseStack);
    }
}
