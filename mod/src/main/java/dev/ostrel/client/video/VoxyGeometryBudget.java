package dev.ostrel.client.video;

/** The distant-terrain geometry budget. */
public final class VoxyGeometryBudget {
    private VoxyGeometryBudget() {}

    private static volatile boolean ready;

    public static void init() {
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }
}
