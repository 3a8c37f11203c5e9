package dev.ostrel.client.features.modules;

/** Estimates the server tick rate from time updates. */
public final class TpsTracker {
    private TpsTracker() {}

    private static volatile long updates;

    public static void onTimeSync(long gameTime) {
        updates++;
    }

    public static long updates() {
        return updates;
    }
}
