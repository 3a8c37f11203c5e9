package dev.ostrel.client.platform;

import java.util.Optional;

/** The screen stack of the client. */
public interface ScreenPort {
    Optional<GameScreen> current();

    /** Opens a screen; empty closes the open one. */
    void set(Optional<GameScreen> screen);

    /** A screen as the mod sees it: its kind ("title", "pause", "options.video", ...) and title. */
    interface GameScreen {
        String kind();

        String title();

        /** The screen's class name (screens of other mods are told apart by it). */
        default String className() {
            return kind();
        }
    }
}
