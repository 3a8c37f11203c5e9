package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.GamePlatform;
import dev.ostrel.client.platform.Platform;

/**
 * Chooses the platform the mod runs on. When the mod loader's public API answers, the ports bound to the
 * loader, its event API and the game are installed over whatever the game installed first (nothing on the
 * real game: the detached platform; the stand-in game's own ports), which then answers for the ports not
 * bound yet (and for the clock when the game's time source is missing); without the loader the installed
 * platform stays.
 */
public final class Platforms {
    private Platforms() {}

    /** The platform to use, attaching the loader's ports on first call. */
    public static synchronized GamePlatform attach() {
        GamePlatform installed = Platform.get();
        if (!(installed instanceof FabricPlatform)) {
            FabricPlatform.create(installed).ifPresent(Platform::install);
        }
        return Platform.get();
    }
}
