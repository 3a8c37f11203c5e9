package dev.ostrel.client.perf;

/** Hooks of the runtime's flight recorder. */
public final class OstrelJfr {
    private OstrelJfr() {}

    private static volatile boolean ready;

    public static void init() {
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }
}
