package dev.ostrel.client.mixin;

import dev.ostrel.client.features.modules.LowShield;

/** Low shield in the first-person item arm transform (game 26.1 and 26.2). */
public final class ItemInHandRendererMixin {
    private ItemInHandRendererMixin() {}

    public static void ostrel$applyItemArmTransform(Object poseStack) {
        LowShield.apply(poseStack);
    }
}
