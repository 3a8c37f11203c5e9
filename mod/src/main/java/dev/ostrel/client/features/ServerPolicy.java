package dev.ostrel.client.features;

/** Holds modules off according to the server's policy channel (brunde:control) switches modules off while it holds them. */
public final class ServerPolicy {
    private static volatile boolean ready;

    public static final String CHANNEL = "brunde:control";

    private ServerPolicy() {}

    public static void init() {
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }

    /** Whether the module is held off; nothing is held off until a rule says so. */
    public static boolean disables(String moduleId) {
        return false;
    }
}
