package dev.ostrel.client.devtools;

/** The developer model export (idle unless its system properties ask for it). */
public final class ModelExport {
    private ModelExport() {}

    private static volatile boolean ready;

    public static void init() {
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }
}
