package dev.ostrel.client.video;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.Platform;

/** A bridge by reflection to the background frame-rate mod's on/off switch. */
public final class DynamicFpsCompat {
    private DynamicFpsCompat() {}

    private static final OstrelLog LOG = new OstrelLog("ostrel");
    static final String CONFIG = "dynamic_fps.impl.config.DynamicFPSConfig";
    static final String MOD = "dynamic_fps.impl.DynamicFPSMod";

    public static boolean present() {
        return Platform.get().loader().isModLoaded("dynamic_fps");
    }

    private static Object config() throws ReflectiveOperationException {
        return Class.forName(CONFIG).getField("INSTANCE").get(null);
    }

    public static boolean enabled() {
        if (!present()) {
            return false;
        }
        try {
            Object c = config();
            return (Boolean) c.getClass().getMethod("enabled").invoke(c);
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            failed(e);
            return false;
        }
    }

    public static boolean setEnabled(boolean on) {
        if (!present()) {
            return false;
        }
        try {
            Object c = config();
            if ((Boolean) c.getClass().getMethod("enabled").invoke(c) == on) {
                return true;
            }
            c.getClass().getMethod("setEnabled", boolean.class).invoke(c, on);
            Class.forName(MOD).getMethod("onConfigChanged").invoke(null);
            LOG.info("Ostrel video: Dynamic FPS {}", on ? "enabled" : "disabled");
            return true;
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            failed(e);
            return false;
        }
    }

    private static void failed(Throwable e) {
        LOG.warnOnce("dynamic-fps-bridge",
                "Ostrel video: Dynamic FPS bridge failed \u2014 the background FPS row only steers vanilla: {}",
                e.toString());
    }
}
