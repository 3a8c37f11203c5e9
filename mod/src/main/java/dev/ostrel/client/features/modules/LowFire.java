package dev.ostrel.client.features.modules;

/** Draws the first-person fire overlay lower. */
public final class LowFire {
    private LowFire() {}

    public static float drop() {
        return 0;
    }
}
