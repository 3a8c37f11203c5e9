package dev.ostrel.client;

import dev.ostrel.client.platform.GamePlatform;
import dev.ostrel.client.platform.Platform;
import java.awt.GraphicsEnvironment;
import java.awt.Toolkit;
import java.util.Locale;

/** The pre-launch entry point: runs before the game's classes load. */
public final class OstrelPreLaunch {
    public void onPreLaunch() {
        run(Platform.get());
    }

    static void run(GamePlatform platform) {
        platform.host().raiseTimerResolution();
        if (platform.host().osName().toLowerCase(Locale.ROOT).contains("mac")) {
            return;
        }
        try {
            System.setProperty("java.awt.headless", "false");
            if (!GraphicsEnvironment.isHeadless()) {
                Toolkit.getDefaultToolkit();
            }
        } catch (Throwable t) {
            if (t instanceof OutOfMemoryError oom) {
                throw oom;
            }
            OstrelClient.LOGGER.warn("Ostrel: AWT unavailable, screenshot copy will fall back", t);
        }
    }
}
