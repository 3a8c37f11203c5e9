package dev.ostrel.client.hook;

import dev.ostrel.client.modules.LowShield;

/** Low shield in the first-person item arm transform (game 26.1 and 26.2). */
public final class ItemInHandRendererHook {
    private ItemInHandRendererHook() {}

    /** After the game's arm transform for the arm being drawn; moves a blocking item by the offset. */
    public static void applyItemArmTransform(Object poseStack, boolean rightArm) {
        LowShield.applyTo(poseStack, rightArm);
    }
}
