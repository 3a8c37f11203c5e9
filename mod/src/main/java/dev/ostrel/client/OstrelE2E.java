package dev.ostrel.client;

import dev.ostrel.client.base.LauncherContract;
import dev.ostrel.client.bench.BenchGame;
import dev.ostrel.client.bench.BenchPorts;
import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.perf.StartupSpan;
import dev.ostrel.client.platform.Platform;
import java.nio.file.Files;
import java.util.List;
import java.util.function.UnaryOperator;

/**
 * The diagnostic automation mode: started with {@code -Dostrel.e2e=true} it enters a throwaway world
 * and tours the mod's screens on a fixed tick schedule, logging one line per checked behaviour that
 * ends in "OK" or "FAILED". Normal play never starts it.
 */
public final class OstrelE2E {
    public static final String PROPERTY = "ostrel.e2e";
    public static final String WORLD = "ostrel-e2e";
    public static final long SEED = 1337L;
    public static final List<String> MODULES = List.of("fps", "ping", "coords", "keystrokes", "cps", "armor",
            "effects", "session", "sprint", "zoom");

    /** One stop of the tour: at an in-world tick open a screen and check what shows. */
    record Stop(int tick, String screen, String expect, String line, String shot) {}

    static final List<Stop> TOUR = List.of(
            new Stop(190, "ostrel.main", "ostrel.main", "Ostrel e2e: ostrel menu opened", "ostrel-ui.png"),
            new Stop(290, "hud_editor", "hud_editor", "Ostrel e2e: hud editor opened", "ostrel-editor.png"),
            new Stop(350, "ostrel.main.mods", "ostrel.main.mods", "Ostrel e2e: mods section opened", "ostrel-menu-mods.png"),
            new Stop(470, "pause", "pause", "Ostrel e2e: pause menu opened", "ostrel-pause.png"),
            new Stop(500, "packs", "ostrel.packs", "Ostrel e2e: pack screen takeover", "ostrel-packs.png"),
            new Stop(930, "emote_wheel", "emote_wheel", "Ostrel e2e: emote wheel opened", "ostrel-wheel.png"),
            new Stop(995, "ostrel.main.emotes", "ostrel.main.emotes", "Ostrel e2e: emotes section opened", "ostrel-menu-emotes.png"),
            new Stop(1100, "options.video", "ostrel.video", "Ostrel e2e: video screen takeover", "ostrel-video.png"));
    /** The renderer mod's switch proof, after the video screen's own stop. */
    static final int SODIUM_TICK = 1300;
    static final int END_TICK = 1500;

    private static volatile OstrelE2E current;

    private final BenchGame game;
    private int titleTicks;
    private boolean requested;
    private int worldTicks;
    private int passed;
    private int failed;
    private boolean done;

    OstrelE2E(BenchGame game) {
        this.game = game;
    }

    public static void init() {
        init(System::getProperty);
    }

    static void init(UnaryOperator<String> props) {
        StartupSpan.exitAtTitle("true".equalsIgnoreCase(trim(props.apply(LauncherContract.E2E_EXIT_AT_TITLE))));
        if (!"true".equalsIgnoreCase(trim(props.apply(PROPERTY)))) {
            return;
        }
        BenchGame g = BenchPorts.get();
        if (g == null) {
            OstrelClient.LOGGER.warn("Ostrel e2e: this game offers no automation hooks — not armed");
            return;
        }
        OstrelE2E tour = new OstrelE2E(g);
        current = tour;
        OstrelClient.LOGGER.info("Ostrel e2e hook armed");
        Platform.get().events().onEndTick(tour::tick);
    }

    private static String trim(String v) {
        return v == null ? "" : v.trim();
    }

    /** While the tour runs, modules treat the mouse as captured by the game. */
    public static boolean running() {
        OstrelE2E t = current;
        return t != null && !t.done;
    }

    void tick() {
        if (done) {
            return;
        }
        if (!game.inWorld()) {
            if (!requested && ++titleTicks >= 60) {
                requested = true;
                game.setOption("pauseOnLostFocus", false);
                boolean exists = Files.exists(Platform.get().loader().gameDir().resolve("saves").resolve(WORLD)
                        .resolve("level.dat"));
                OstrelClient.LOGGER.info("Ostrel e2e: {} world '{}'", exists ? "opening" : "creating", WORLD);
                if (exists) {
                    game.openWorld(WORLD);
                } else {
                    game.createWorld(WORLD, SEED);
                }
            }
            return;
        }
        worldTicks++;
        if (worldTicks == 1) {
            game.setOption("pauseOnLostFocus", false);
            game.setOption("tutorialHints", false);
            game.setView(0, 0);
            FeaturesConfig features = FeaturesConfig.get();
            if (features != null) {
                MODULES.forEach(id -> features.setEnabled(id, true));
                features.persist();
            }
            OstrelClient.LOGGER.info("Ostrel e2e: in world, third person set, features armed");
        }
        for (Stop s : TOUR) {
            if (worldTicks == s.tick()) {
                game.openScreen(s.screen());
                String now = game.screen();
                boolean ok = s.expect().equals(now);
                if (ok) {
                    passed++;
                } else {
                    failed++;
                }
                OstrelClient.LOGGER.info("{} (screen now {}) {}", s.line(), now, ok ? "OK" : "FAILED");
            } else if (worldTicks == s.tick() + 40) {
                grab(s.shot());
                game.openScreen(null);
            }
        }
        if (worldTicks == SODIUM_TICK) {
            sodiumCheck();
        }
        if (worldTicks == END_TICK) {
            done = true;
            OstrelClient.LOGGER.info("Ostrel e2e: tour done, {} OK, {} FAILED", passed, failed);
        }
    }

    private void count(boolean ok) {
        if (ok) {
            passed++;
        } else {
            failed++;
        }
    }

    /**
     * With the renderer mod: flips its entity-culling switch in the video screen by a press on the switch,
     * finds the value on disk, then flips it back. Without it the step is skipped.
     */
    void sodiumCheck() {
        if (!Platform.get().loader().isModLoaded("sodium")) {
            OstrelClient.LOGGER.info("Ostrel e2e: sodium not in this run \u2014 sodium door skipped");
            return;
        }
        game.openScreen("options.video");
        var shown = Platform.get().screens().current().orElse(null);
        if (!(shown instanceof dev.ostrel.client.ui.SlateHost host)
                || !(host.screen() instanceof dev.ostrel.client.video.OstrelVideoScreen video)
                || !video.sections().contains("Sodium")) {
            count(false);
            OstrelClient.LOGGER.info("Ostrel e2e: sodium section missing (screen now {}) FAILED", game.screen());
            game.openScreen(null);
            return;
        }
        java.nio.file.Path file = Platform.get().loader().configDir()
                .resolve(dev.ostrel.client.video.SodiumOptionsFile.FILE);
        boolean off = pressEntityCulling(host, video, file, "false");
        count(off);
        OstrelClient.LOGGER.info("Ostrel e2e: sodium write {} (entity culling -> false on disk)",
                off ? "OK" : "FAILED");
        boolean on = pressEntityCulling(host, video, file, "true");
        count(on);
        OstrelClient.LOGGER.info("Ostrel e2e: sodium write restore {} (entity culling -> true on disk)",
                on ? "OK" : "FAILED");
        game.openScreen(null);
    }

    /** Lays the screen out at the window's size, presses the switch and reads the file for {@code want}. */
    private boolean pressEntityCulling(dev.ostrel.client.ui.SlateHost host,
                                       dev.ostrel.client.video.OstrelVideoScreen video, java.nio.file.Path file,
                                       String want) {
        int w = Math.max(1, game.windowWidth());
        int h = Math.max(1, game.windowHeight());
        host.resize(w, h, Math.max(1, (int) Math.round(game.guiScale())));
        video.choose("Sodium");
        java.awt.image.BufferedImage frame = new java.awt.image.BufferedImage(w, h,
                java.awt.image.BufferedImage.TYPE_INT_ARGB);
        java.awt.Graphics2D g = frame.createGraphics();
        try {
            video.paint(g);
        } finally {
            g.dispose();
        }
        float[] at = video.switchPoint("entityCulling");
        if (at == null) {
            return false;
        }
        host.mousePressed(at[0], at[1]);
        host.mouseReleased(at[0], at[1]);
        try {
            return Files.readString(file).contains("\"use_entity_culling\": " + want);
        } catch (java.io.IOException e) {
            return false;
        }
    }

    /** The game's screenshot of its main target; this game has no render-target accessor. */
    void grab(String name) {
        OstrelClient.LOGGER.info("Ostrel e2e: no render target accessor");
    }
}
