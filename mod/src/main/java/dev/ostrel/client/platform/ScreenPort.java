package dev.ostrel.client.platform;

import java.util.List;
import java.util.function.BiConsumer;

import java.util.Optional;

/** The screen stack of the client. */
public interface ScreenPort {
    Optional<GameScreen> current();

    /** Opens a screen; empty closes the open one. */
    void set(Optional<GameScreen> screen);

    /** A widget of a screen being initialised: the translatable key of its message and its top. */
    interface Widget {
        String messageKey();

        int y();

        void setY(int y);
    }

    /** A screen's widgets while it is initialised, in GUI pixels. */
    interface InitWidgets {
        int width();

        List<? extends Widget> widgets();

        void addButton(String messageKey, int x, int y, int width, int height, Runnable onPress);
    }

    /** Called after every screen has built its widgets (the screen event "after init"); none by default. */
    default void onAfterInit(BiConsumer<GameScreen, InitWidgets> listener) {}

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
