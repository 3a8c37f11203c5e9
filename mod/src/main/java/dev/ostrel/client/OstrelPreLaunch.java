package dev.ostrel.client;

import dev.ostrel.client.platform.GamePlatform;
import dev.ostrel.client.fabric.Platforms;
import java.awt.GraphicsEnvironment;
import java.awt.Toolkit;
import java.util.Locale;
import net.fabricmc.loader.api.entrypoint.PreLaunchEntrypoint;

/** The pre-launch entry point: runs before the game's classes load. */
public final class OstrelPreLaunch implements PreLaunchEntrypoint {
    @Override
    public void onPreLaunch() {
        run(Platforms.attach());
    }

    /**
     * Whether the system announces a display AWT could reach. Switching AWT on without one breaks every
     * off-screen drawing in the process (the HUD and screens paint with Java2D), so it stays headless.
     */
    static boolean displayAnnounced(GamePlatform platform) {
        if (platform.host().osName().toLowerCase(Locale.ROOT).contains("win")) {
            return true;
        }
        for (String name : new String[] {"DISPLAY", "WAYLAND_DISPLAY"}) {
            String v = platform.host().environment(name);
            if (v != null && !v.isBlank()) {
                return true;
            }
        }
        return false;
    }

    /** On Windows only: asks for a 1 ms system timer for the whole game (restored by the host at exit). */
    static void raiseTimerResolution(GamePlatform platform) {
        if (!platform.host().osName().toLowerCase(Locale.ROOT).contains("win")) {
            return;
        }
        try {
            if (platform.host().raiseTimerResolution()) {
                OstrelClient.LOGGER.info("Ostrel: Windows timer resolution raised to 1 ms");
            } else {
                OstrelClient.LOGGER.warn("Ostrel: timeBeginPeriod(1) refused (rc={})", "nonzero");
            }
        } catch (RuntimeException | LinkageError e) {
            OstrelClient.LOGGER.warn("Ostrel: could not raise timer resolution {}", e.toString());
        }
    }

    static void run(GamePlatform platform) {
        raiseTimerResolution(platform);
        if (platform.host().osName().toLowerCase(Locale.ROOT).contains("mac") || !displayAnnounced(platform)) {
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
