package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.GamePlatform;
import dev.ostrel.client.platform.Platform;

/**
 * Chooses the platform the mod runs on. A game that installed its own ports first (the stand-in) keeps
 * them; otherwise, when the mod loader's public API answers, the ports bound to the loader, its event API
 * and the game are installed; without either the detached platform stays.
 */
public final class Platforms {
    private Platforms() {}

    /** The platform to use, attaching the loader's ports on first call when nothing is installed. */
    public static synchronized GamePlatform attach() {
        if (!Platform.attached()) {
            FabricPlatform.create(Platform.get()).ifPresent(Platform::install);
        }
        return Platform.get();
    }
}
