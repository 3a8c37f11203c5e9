package dev.ostrel.client.hook;

import dev.ostrel.client.features.modules.LowShield;

/** Low shield in the first-person item arm transform (game 26.1 and 26.2). */
public final class ItemInHandRendererHook {
    private ItemInHandRendererHook() {}

    public static void applyItemArmTransform(Object poseStack) {
        LowShield.apply(poseStack);
    }
}
