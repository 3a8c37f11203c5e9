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

    /**
     * The local player's avatar as a screen previews it: the preview id under which the screen registered what
     * it wears and plays (0: the player's own render state), that loadout (slot key to piece id) and emote (may
     * be null) for a game that draws without the registry, the body yaw and camera tilt in degrees, the size in
     * GUI pixels per block, the height in blocks the camera aims at, and the rectangle in whole GUI pixels.
     */
    record AvatarView(int previewId, java.util.Map<String, String> loadout, String emote, float bodyYaw,
                      float cameraTilt, float size, float targetY, int x0, int y0, int x1, int y1) {}

    /**
     * Draws the local player's avatar, normalised to a standing pose facing the camera at yaw 180, into the
     * rectangle; false when there is no player or the game cannot draw it (the tile then stays empty).
     */
    default boolean drawAvatar(RenderSubmission.Canvas canvas, AvatarView view) {
        return false;
    }

    /**
     * Draws the local player's face, the skin's 8 × 8 face (u 8, v 8) and over it the hat layer (u 40, v 8),
     * into a square of whole GUI pixels; false without a player.
     */
    default boolean drawFace(RenderSubmission.Canvas canvas, int x, int y, int size) {
        return false;
    }

    /** GLFW key codes the mod's screens react to. */
    int KEY_ESCAPE = 256, KEY_ENTER = 257, KEY_BACKSPACE = 259, KEY_DELETE = 261, KEY_V = 86;

    /**
     * A screen the mod draws itself. The game calls {@code resize} on open and on every resize, {@code render}
     * every frame, forwards input with the pointer in framebuffer pixels, and calls {@code removed} once.
     */
    interface ModScreen extends GameScreen {
        void resize(int fbWidth, int fbHeight, int guiScale);

        void render(RenderSubmission.Canvas canvas, double mouseX, double mouseY);

        void mousePressed(double x, double y);

        void mouseDragged(double x, double y, boolean shift);

        void mouseReleased(double x, double y);

        void mouseScrolled(double x, double y, double notches);

        /** A key press; true when the screen used it (Esc that closes is the screen's own business). */
        boolean keyPressed(int key, boolean ctrl, boolean shift);

        void charTyped(char c);

        /** Once per client tick while the screen shows. */
        default void tick() {}

        /** Files dropped on the game window while the screen shows (paths as the window system gave them). */
        default void filesDropped(java.util.List<java.nio.file.Path> files) {}

        void removed();
    }

    /** A screen as the mod sees it: its kind ("title", "pause", "options.video", ...) and title. */
    interface GameScreen {
        String kind();

        String title();

        /** The screen's class name (screens of other mods are told apart by it). */
        default String className() {
            return kind();
        }

        /** The screen this one goes back to when it closes; empty for none (back to the game). */
        default Optional<GameScreen> parent() {
            return Optional.empty();
        }
    }
}
