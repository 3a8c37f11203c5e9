package dev.ostrel.client.devtools;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.CustomGeometry;
import dev.ostrel.client.platform.Platform;

/**
 * The developer model export: dormant unless the game starts with ostrel.export. When armed it logs
 * its settings and advances its stage machine once per client tick.
 */
public final class ModelExport {
    public enum Stage { OFF, BOOT, SETUP, WARMUP, ITEM, SETTLE, RECORD, EXITING, IDLE }

    public static final int MENU_SETTLE_TICKS = 60;
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static volatile boolean ready;
    private static volatile DevToolSettings.Export settings;
    private static volatile Stage stage = Stage.OFF;
    private static int menuTicks;

    private ModelExport() {}

    public static void init() {
        DevToolSettings.Export s = DevToolSettings.export(System::getProperty);
        settings = s;
        if (s != null) {
            stage = Stage.BOOT;
            LOG.info("Ostrel export: armed, out={} only={} frames={}", s.out(), DevToolSettings.filterText(s.only()),
                    s.frames());
            Platform.get().events().onEndTick(ModelExport::tick);
        }
        ready = true;
    }

    /** Boot waits at the menu; the later stages need a player and a world, which the tool waits for. */
    static void tick() {
        if (stage == Stage.BOOT && menuTicks < MENU_SETTLE_TICKS) {
            menuTicks++;
        }
    }

    /** The cosmetics layer passes its collector through here while the exporter is armed; unchanged for now. */
    public static CustomGeometry.Collector maybeWrap(CustomGeometry.Collector collector) {
        return collector;
    }

    /** Called by the cosmetics layer after it drew a player; nothing is being recorded outside a clip. */
    public static void frameDone() {}

    public static boolean ready() {
        return ready;
    }

    public static boolean armed() {
        return settings != null;
    }

    public static Stage stage() {
        return stage;
    }

    public static DevToolSettings.Export settings() {
        return settings;
    }
}
