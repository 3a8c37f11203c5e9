package dev.ostrel.client.features;

/** Holds modules off according to the world lock file of a singleplayer save. */
public final class WorldLocks {
    private static volatile boolean ready;

    private WorldLocks() {}

    public static void init() {
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }

    /** Whether the module is held off; nothing is held off until a rule says so. */
    public static boolean holdsOff(String moduleId) {
        return false;
    }
}
