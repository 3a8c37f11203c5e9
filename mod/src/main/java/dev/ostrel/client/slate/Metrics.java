package dev.ostrel.client.slate;

/** Spacing steps and radii in dp. */
public final class Metrics {
    private Metrics() {}

    public static final float S4 = 4, S6 = 6, S8 = 8, S12 = 12, S16 = 16, S20 = 20, S24 = 24, S32 = 32;
    public static final float RADIUS_PANEL = 10, RADIUS_CARD = 20, RADIUS_BUTTON = 8;

    public static float pillRadius(float height) {
        return height / 2;
    }
}
