package dev.ostrel.client.packs;

import dev.ostrel.client.platform.Screens;
import java.util.Optional;

/** Replaces the game's resource-pack screen with the mod's own. */
public final class PackScreenHook {
    private PackScreenHook() {}

    public static Optional<Screens.GameScreen> filter(Optional<Screens.GameScreen> screen) {
        return screen;
    }
}
