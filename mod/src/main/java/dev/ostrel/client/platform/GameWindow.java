package dev.ostrel.client.platform;

/** The game's window object as its mode-change hook sees it (GLFW attributes and monitors). */
public interface GameWindow {
    /** A monitor: its current video mode (width, height; null when none) and desktop position. */
    interface Monitor {
        int[] currentMode();

        int x();

        int y();

        /** The monitor accessors this drop needs all exist. */
        boolean accessorsAvailable();
    }

    boolean fullscreenRequested();

    void clearFullscreenRequest();

    boolean attachedToMonitor();

    int x();

    int y();

    int width();

    int height();

    /** The window's remembered windowed rectangle, restored by the game when it leaves fullscreen. */
    void rememberWindowed(int x, int y, int width, int height);

    /** The game's best monitor for the window, or null. */
    Monitor bestMonitor();

    /** Sets a GLFW window attribute: "decorated", "floating", "auto_iconify". */
    void setAttribute(String attribute, boolean on);

    /** Detaches the window from every monitor and gives it that rectangle. */
    void detach(int x, int y, int width, int height);

    /** The game's window class declares the soft-screen query (it compensates the anti-flip pixel). */
    boolean hasSoftScreenQuery();

    /** Runs the game's window mode change again. */
    void rerunSetMode();
}
