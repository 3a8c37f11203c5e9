package dev.ostrel.client.features.modules;

/** The zoom module's view changes. */
public final class Zoom {
    private Zoom() {}

    public static double applyToFov(double fov) {
        return fov;
    }

    public static boolean consumeScroll(double amount) {
        return false;
    }

    public static double scaleLook(double delta) {
        return delta;
    }
}
