package dev.ostrel.client.features.modules;

/** The free camera: while active, the player stands still and the camera moves. */
public final class Freecam {
    private Freecam() {}

    private static volatile boolean active;

    public static boolean active() {
        return active;
    }

    public static void setActive(boolean on) {
        active = on;
    }

    public static boolean consumeScroll(double amount) {
        return false;
    }

    public static boolean turnCamera(double dx, double dy) {
        return active;
    }
}
