package dev.ostrel.client.hook;

import dev.ostrel.client.features.modules.LowShield;

/** Low shield in the first-person hands renderer (game 26.3). */
public final class FirstPersonHandsRendererHook {
    private FirstPersonHandsRendererHook() {}

    public static void applyItemArmTransform(Object poseStack) {
        LowShield.apply(poseStack);
    }
}
