package dev.ostrel.client.platform;

/**
 * Holder of the installed {@link GamePlatform}. Until the game installs one, a detached platform
 * answers: no game, system clock, log lines on standard error.
 */
public final class Platform {
    private static volatile GamePlatform current = DetachedPlatform.INSTANCE;

    private Platform() {}

    public static GamePlatform get() {
        return current;
    }

    /** Installs the game's ports; null goes back to the detached platform. */
    public static void install(GamePlatform platform) {
        current = platform == null ? DetachedPlatform.INSTANCE : platform;
    }

    public static boolean attached() {
        return current != DetachedPlatform.INSTANCE;
    }
}
