package dev.ostrel.standin.game;

import dev.ostrel.client.platform.Platform;

/** Test probes for the platform the mod runs on in the loaded game: what it is, and its clock and host. */
public final class StandinPlatformProbe {
    private StandinPlatformProbe() {}

    public static String platformClass() {
        return Platform.get().getClass().getName();
    }

    public static String clockClass() {
        return Platform.get().clock().getClass().getName();
    }

    public static String hostClass() {
        return Platform.get().host().getClass().getName();
    }

    public static Long nanoTime() {
        return Platform.get().clock().nanoTime();
    }

    public static Long currentTimeMillis() {
        return Platform.get().clock().currentTimeMillis();
    }

    /** Asks, through the mod's host port, to show the game's config folder. */
    public static Boolean openConfigFolder() {
        return Platform.get().host().openFolder(Platform.get().loader().configDir());
    }

    public static Object requestStop() {
        Platform.get().host().requestStop();
        return null;
    }
}
