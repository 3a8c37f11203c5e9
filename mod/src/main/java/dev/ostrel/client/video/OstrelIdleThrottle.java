package dev.ostrel.client.video;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.WindowPort;

/**
 * Without the background frame-rate mod, drops a visible but unfocused window to 1 frame per second
 * and ducks its sound; also the frame-rate limit rule the game's limiter hook applies.
 */
public final class OstrelIdleThrottle {
    private OstrelIdleThrottle() {}

    public static final int UNFOCUSED_FPS = 1;
    public static final float UNFOCUSED_GAIN = 0.25f;
    public static final float FULL_GAIN = 1.0f;
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static volatile boolean armed;
    private static volatile boolean ducked;

    public static void init() {
        if (DynamicFpsCompat.present()) {
            armed = false;
            LOG.info("Ostrel video: idle throttle stands down \u2014 dynamic_fps owns the background window");
            return;
        }
        armed = true;
        Platform.get().events().onEndTick(OstrelIdleThrottle::tick);
    }

    static boolean unfocusedButVisible() {
        WindowPort w = Platform.get().window();
        return w.framebufferWidth() > 0 && !w.focused() && !w.iconified();
    }

    /** The throttle's own limit: 0 (none) unless armed, not bypassed and the window is unfocused but visible. */
    public static int framerateLimit() {
        if (!armed || InactivityFpsMode.bypassesThrottles()) {
            return 0;
        }
        return unfocusedButVisible() ? UNFOCUSED_FPS : 0;
    }

    public static int limit() {
        return framerateLimit();
    }

    static void tick() {
        boolean want = !InactivityFpsMode.bypassesThrottles() && unfocusedButVisible();
        if (want != ducked && Platform.get().video().setSoundGain(want ? UNFOCUSED_GAIN : FULL_GAIN)) {
            ducked = want;
        }
    }

    public static boolean ducked() {
        return ducked;
    }

    static void reset(boolean arm) {
        armed = arm;
        ducked = false;
    }
}
