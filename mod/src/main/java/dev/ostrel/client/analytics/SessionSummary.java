package dev.ostrel.client.analytics;

/** The end-of-session usage summary, on only when the player agreed to usage statistics. */
public final class SessionSummary {
    private SessionSummary() {}

    private static volatile boolean enabled;

    public static void init(boolean on) {
        enabled = on;
    }

    public static boolean enabled() {
        return enabled;
    }

    /** Counts one use of a feature ("menu", "zoom", ...). */
    public static void feature(String name) {}
}
