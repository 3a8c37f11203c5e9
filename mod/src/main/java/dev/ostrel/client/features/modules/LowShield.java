package dev.ostrel.client.features.modules;

/** Draws the held shield lower. */
public final class LowShield {
    private LowShield() {}

    public static void apply(Object poseStack) {}
}
