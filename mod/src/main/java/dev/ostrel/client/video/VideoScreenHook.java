package dev.ostrel.client.video;

import dev.ostrel.client.platform.ScreenPort;
import java.util.Optional;

/** Replaces the game's video settings screen with the mod's own. */
public final class VideoScreenHook {
    private VideoScreenHook() {}

    public static Optional<ScreenPort.GameScreen> filter(Optional<ScreenPort.GameScreen> screen) {
        return screen;
    }
}
