package dev.ostrel.client.ui;

import dev.ostrel.client.platform.ScreenPort;
import dev.ostrel.client.ui.GameSubScreens;
import java.util.Optional;

/** Replaces the game's resource-pack screen with the mod's own; a world's data-pack screen stays. */
public final class PackScreenHook {
    private PackScreenHook() {}

    /** The game's selection screen for the client's own resource packs. */
    public static final String RESOURCE_PACKS = "packs";

    public static Optional<ScreenPort.GameScreen> filter(Optional<ScreenPort.GameScreen> screen) {
        if (screen.isEmpty() || !RESOURCE_PACKS.equals(screen.get().kind())) {
            return screen;
        }
        Optional<ScreenPort.GameScreen> parent = screen.get().parent();
        return Optional.of(GameSubScreens.packsScreen(() -> dev.ostrel.client.platform.Platform.get().screens()
                .set(parent)));
    }
}
