package dev.ostrel.client.hook;

import dev.ostrel.client.modules.LowShield;

/** Low shield in the first-person hands renderer (game 26.3). */
public final class FirstPersonHandsRendererHook {
    private FirstPersonHandsRendererHook() {}

    /** After the game's arm transform for the arm being drawn; moves a blocking item by the offset. */
    public static void applyItemArmTransform(Object poseStack, boolean rightArm) {
        LowShield.applyTo(poseStack, rightArm);
    }
}
