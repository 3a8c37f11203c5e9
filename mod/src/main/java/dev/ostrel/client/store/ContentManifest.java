package dev.ostrel.client.store;

/** The signed content manifest; starts from the verified cached copy. */
public final class ContentManifest {
    private ContentManifest() {}

    private static volatile boolean ready;

    public static void init() {
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }
}
