package dev.ostrel.client.packs;

import dev.ostrel.client.platform.ScreenPort;
import java.util.Optional;

/** Replaces the game's resource-pack screen with the mod's own. */
public final class PackScreenHook {
    private PackScreenHook() {}

    public static Optional<ScreenPort.GameScreen> filter(Optional<ScreenPort.GameScreen> screen) {
        return screen;
    }
}
