package dev.ostrel.client.devtools;

/** The developer photo booth (idle unless its system properties ask for it). */
public final class PhotoBooth {
    private PhotoBooth() {}

    private static volatile boolean ready;

    public static void init() {
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }
}
