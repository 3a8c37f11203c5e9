package dev.ostrel.client.video;

import dev.ostrel.client.platform.ScreenPort;
import dev.ostrel.client.ui.GameSubScreens;
import java.util.Optional;

/** Replaces the game's video settings screen with the mod's own, which goes back to that screen's parent. */
public final class VideoScreenHook {
    private VideoScreenHook() {}

    public static final String GAME_VIDEO = "options.video";

    public static Optional<ScreenPort.GameScreen> filter(Optional<ScreenPort.GameScreen> screen) {
        if (screen.isEmpty() || !GAME_VIDEO.equals(screen.get().kind())) {
            return screen;
        }
        Optional<ScreenPort.GameScreen> parent = screen.get().parent();
        return Optional.of(GameSubScreens.videoScreen(() -> dev.ostrel.client.platform.Platform.get().screens()
                .set(parent)));
    }
}
