package dev.ostrel.client.video;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.GameWindow;
import dev.ostrel.client.platform.Platform;
import java.util.Locale;

/**
 * Fullscreen on Windows as a borderless window covering the monitor ("capture-safe fullscreen")
 * instead of the game's exclusive mode, and the window's auto-iconify attribute.
 */
public final class WindowMode {
    private WindowMode() {}

    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static volatile boolean ready;
    private static volatile boolean borderless;
    private static volatile boolean applied;

    public static void init() {
        ready = true;
        Platform.get().events().onEndTick(() -> {
            if (!applied) {
                applied = true;
                apply();
            }
        });
    }

    public static boolean ready() {
        return ready;
    }

    static boolean windows() {
        return Platform.get().host().osName().toLowerCase(Locale.ROOT).contains("win");
    }

    /** The hook at the start of every mode change: true skips the game's own change. */
    public static boolean takeOverSetMode() {
        GameWindow w = Platform.get().video().gameWindow();
        if (w == null || !windows()) {
            return false;
        }
        return setMode(w);
    }

    /** The borderless rule for one mode change; true when the game's own change is to be skipped. */
    public static synchronized boolean setMode(GameWindow w) {
        if (w.fullscreenRequested()) {
            GameWindow.Monitor m = w.bestMonitor();
            if (m == null) {
                LOG.warn("Failed to find suitable monitor for fullscreen mode");
                w.clearFullscreenRequest();
                return true;
            }
            int[] mode = m.currentMode();
            if (mode == null || !m.accessorsAvailable()) {
                return false;
            }
            if (!w.attachedToMonitor() && !borderless) {
                w.rememberWindowed(w.x(), w.y(), w.width(), w.height());
            }
            w.setAttribute("decorated", false);
            w.setAttribute("floating", false);
            w.setAttribute("auto_iconify", false);
            boolean antiFlip = w.hasSoftScreenQuery();
            int x = m.x();
            int y = m.y();
            int width = mode[0];
            int height = mode[1] + (antiFlip ? 1 : 0);
            w.detach(x, y, width, height);
            if (!borderless) {
                LOG.info("Ostrel: capture-safe fullscreen \u2014 detached {}x{} at {},{}, anti-flip pixel {}", width,
                        height, x, y, antiFlip ? "on" : "off (drop has no compensation)");
            }
            borderless = true;
            return true;
        }
        if (borderless) {
            borderless = false;
            w.setAttribute("decorated", true);
        }
        return false;
    }

    /** While borderless the window's soft-screen query answers true. */
    public static boolean borderless() {
        return borderless;
    }

    /** Auto-iconify only for exclusive fullscreen off Windows; re-runs the mode change when fullscreen. */
    public static void apply() {
        var p = Platform.get();
        GameWindow w = p.video().gameWindow();
        if (w == null) {
            return;
        }
        boolean exclusive = Boolean.parseBoolean(p.options().choice("exclusiveFullscreen", "false"));
        w.setAttribute("auto_iconify", !windows() && exclusive);
        if (p.window().fullscreen()) {
            w.rerunSetMode();
        }
    }

    static synchronized void reset() {
        borderless = false;
        applied = false;
    }
}
