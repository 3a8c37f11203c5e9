package dev.ostrel.client.devtools;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.Platform;
import java.io.IOException;
import java.nio.file.Path;

/**
 * The developer photo booth: dormant unless the game starts with ostrel.photobooth. When armed it
 * logs its settings and advances its stage machine once per client tick; the cut-out of each shot
 * against its empty plate is {@link PhotoMatte}.
 */
public final class PhotoBooth {
    public enum Stage { OFF, BOOT, SETUP, WARMUP, ITEM, PLATE, PLATE_WAIT, ACTION, HERO_WAIT, LOOP, LOOP_WAIT, EXITING, IDLE }

    public static final int MENU_SETTLE_TICKS = 60;
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static volatile boolean ready;
    private static volatile DevToolSettings.Booth settings;
    private static volatile Stage stage = Stage.OFF;
    private static int menuTicks;

    private PhotoBooth() {}

    public static void init() {
        DevToolSettings.Booth s = DevToolSettings.booth(System::getProperty);
        settings = s;
        if (s != null) {
            stage = Stage.BOOT;
            LOG.info("Ostrel photobooth: armed, out={} only={} loops={} emotes={} night={}", s.out(),
                    DevToolSettings.filterText(s.only()), s.loops(), s.emotes() == null ? "none" : s.emotes(),
                    String.join(",", s.night()));
            Platform.get().events().onEndTick(PhotoBooth::tick);
        }
        ready = true;
    }

    /** Boot waits at the menu; the later stages need a player and a world, which the tool waits for. */
    static void tick() {
        if (stage == Stage.BOOT && menuTicks < MENU_SETTLE_TICKS) {
            menuTicks++;
        }
    }

    /** Mattes one hero shot against its plate into a card and logs the summary; null when it failed. */
    public static PhotoMatte.Result matte(String id, Path hero, Path plate, Path card, int width, int height,
            Integer forcedX) {
        try {
            PhotoMatte.Result r = PhotoMatte.compose(hero, plate, card, width, height, forcedX);
            LOG.info("Ostrel photobooth: matte {} {}", id, r.summary());
            return r;
        } catch (IOException | RuntimeException e) {
            LOG.warn("Ostrel photobooth: matte {} FAILED", id, e);
            return null;
        }
    }

    public static boolean ready() {
        return ready;
    }

    public static boolean armed() {
        return settings != null;
    }

    public static Stage stage() {
        return stage;
    }

    public static DevToolSettings.Booth settings() {
        return settings;
    }
}
