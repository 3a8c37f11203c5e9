package dev.ostrel.client.video;

import dev.ostrel.client.platform.Screens;
import java.util.Optional;

/** Replaces the game's video settings screen with the mod's own. */
public final class VideoScreenHook {
    private VideoScreenHook() {}

    public static Optional<Screens.GameScreen> filter(Optional<Screens.GameScreen> screen) {
        return screen;
    }
}
