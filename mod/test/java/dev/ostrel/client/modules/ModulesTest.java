package dev.ostrel.client.modules;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.features.Module;
import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.OptionStore;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.testing.GameFixture;
import java.nio.file.Path;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class ModulesTest {
    @TempDir
    Path dir;
    GameFixture game;
    FeaturesManager modules;

    @BeforeEach
    void setUp() {
        game = new GameFixture(dir);
        modules = FeaturesManager.init(Platform.get(), ModuleCatalogue.create());
        Zoom.reset();
        Fullbright.reset();
        Freecam.exit();
        InputTracker.reset(() -> game.millis);
        TpsTracker.useClock(() -> game.millis);
        Widgets.wallMillis = () -> game.millis;
        Widgets.zone = java.time.ZoneOffset.UTC;
        Widgets.Stopwatch.nanos = () -> game.nanos;
    }

    @AfterEach
    void tearDown() {
        Freecam.exit();
        Zoom.reset();
        game.close();
    }

    @SuppressWarnings("unchecked")
    <T extends Module> T module(String id) {
        return (T) modules.byId(id).orElseThrow();
    }

    void on(String id) {
        FeaturesConfig.get().setEnabled(id, true);
    }

    double frames(int n, long frameMs) {
        double f = 0;
        for (int i = 0; i < n; i++) {
            game.nanos += frameMs * 1_000_000L;
            f = Zoom.applyToFov(90);
        }
        return f;
    }

    @Test
    void theRegistryKeepsItsOrderAndDefaults() {
        List<String> ids = modules.all().stream().map(Module::id).toList();
        assertEquals("fps", ids.get(0));
        assertTrue(ids.indexOf("zoom") < ids.indexOf("sprint") && ids.indexOf("freecam") < ids.indexOf("presence"));
        assertTrue(module("zoom").enabled() && module("fps").enabled() && !module("freecam").enabled());
        assertFalse(FeaturesConfig.get().enabled("crosshair-not-registered"));
    }

    @Test
    void zoomEasesToItsPowerAndSnapsBack() {
        game.keys.get(Zoom.KEY).down = true;
        module("zoom").tick();
        assertTrue(Zoom.zooming());
        assertEquals(30, frames(120, 16), 1e-3, "power 3 settles at a third of the field of view");
        assertEquals(0.5, Zoom.scaleLook(1.5), 1e-3, "mouse look slows by the factor");
        game.keys.get(Zoom.KEY).down = false;
        module("zoom").tick();
        double prev = 30;
        boolean snapped = false;
        for (int i = 0; i < 200 && !snapped; i++) {
            double fov = frames(1, 16);
            assertTrue(fov >= prev - 1e-9, "eases back monotonically");
            prev = fov;
            snapped = Zoom.factor() == 1;
        }
        assertTrue(snapped, "snaps to exactly 1");
        assertEquals(90, Zoom.applyToFov(90));
        assertFalse(Zoom.consumeScroll(1), "no scroll use while not zooming");
    }

    @Test
    void scrollingZoomsPastTheSliderButNeverBeyondTen() {
        FeaturesConfig.get().setOption("zoom", "power", "8");
        FeaturesConfig.get().setOption("zoom", "cinematic", "true");
        game.keys.get(Zoom.KEY).down = true;
        module("zoom").tick();
        assertTrue(game.state.smoothCamera, "cinematic forces the smooth camera");
        for (int i = 0; i < 10; i++) {
            assertTrue(Zoom.consumeScroll(1));
        }
        assertEquals(10, Zoom.target(), 1e-9);
        assertEquals(9, frames(300, 16), 1e-3);
        for (int i = 0; i < 40; i++) {
            Zoom.consumeScroll(-1);
        }
        assertEquals(1.5, Zoom.target(), 1e-9);
        game.keys.get(Zoom.KEY).down = false;
        module("zoom").tick();
        assertFalse(game.state.smoothCamera, "the smooth camera is put back");
    }

    @Test
    void freecamDoesNotStartWhereTheGamesCameraCannotBeHandedToIt() {
        on("freecam");
        try {
            Freecam.onKey();
            assertTrue(Freecam.active());
            Freecam.cameraHandedOver(false);
            assertFalse(Freecam.active(), "a running freecam ends");
            Freecam.onKey();
            assertFalse(Freecam.active(), "and the key does not start it: the player would stand frozen");
            assertEquals("first", game.state.perspective, "the view is the player's own again");
        } finally {
            Freecam.cameraHandedOver(true);
        }
        Freecam.onKey();
        assertTrue(Freecam.active());
    }

    @Test
    void freecamEndsOnDamageAndRestoresTheView() {
        on("freecam");
        game.state.perspective = "third_front";
        Freecam.onKey();
        assertTrue(Freecam.active());
        assertEquals(64 + 1.62, Freecam.y(), 1e-9, "starts at the eyes");
        assertEquals("third_back", game.state.perspective);
        game.state.perspective = "first";
        module("freecam").tick();
        assertEquals("third_back", game.state.perspective, "first person is switched back to third");
        game.state.hurtTime = 10;
        module("freecam").tick();
        assertFalse(Freecam.active());
        assertEquals("third_front", game.state.perspective, "the perspective from before");
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"dimension change, dim", "health drop, health", "death, dead", "module off, off", "key press, key"})
    void freecamEndsOn(String name, String cause) {
        on("freecam");
        Freecam.onKey();
        assertTrue(Freecam.active());
        switch (cause) {
            case "dim" -> game.state.dimension = "minecraft:the_nether";
            case "health" -> game.state.health = 19;
            case "dead" -> game.state.dead = true;
            case "off" -> modules.setEnabled(module("freecam"), false);
            default -> Freecam.onKey();
        }
        module("freecam").tick();
        assertFalse(Freecam.active());
    }

    @Test
    void freecamRangeHoldsTheCameraAtSixteenBlocks() {
        on("freecam");
        FeaturesConfig.get().setOption("freecam", "range", "16");
        FeaturesConfig.get().setOption("freecam", "speed", "40");
        Freecam.onKey();
        game.state.movement.put("forward", true);
        for (int i = 0; i < 400; i++) {
            game.nanos += 16_000_000L;
            Freecam.advance();
            double dx = Freecam.x() - game.state.x;
            double dy = Freecam.y() - (game.state.y + game.state.eyeHeight);
            double dz = Freecam.z() - game.state.z;
            assertTrue(Math.sqrt(dx * dx + dy * dy + dz * dz) <= 16 + 1e-6, "never beyond the range");
        }
        assertEquals(16, Freecam.z() - game.state.z, 1e-6, "yaw 0 flies toward +z");
        assertTrue(Freecam.turnCamera(100, 0));
        assertTrue(Freecam.consumeScroll(30));
        assertEquals(60, Freecam.speed(), 1e-9);
    }

    @Test
    void fullbrightNeverReachesTheSavedOptions() {
        on("fullbright");
        module("fullbright").tick();
        assertEquals(8, game.numbers.get(OptionStore.GAMMA));
        Fullbright.beforeOptionsSave();
        assertEquals(0.5, game.numbers.get(OptionStore.GAMMA), "the pre-fullbright gamma is what gets saved");
        Fullbright.afterOptionsSave();
        assertEquals(8, game.numbers.get(OptionStore.GAMMA));
        modules.setEnabled(module("fullbright"), false);
        assertEquals(0.5, game.numbers.get(OptionStore.GAMMA), "turning it off puts the gamma back at once");
        FeaturesConfig.get().setOption("fullbright", "level", "max");
        on("fullbright");
        module("fullbright").tick();
        assertEquals(16, game.numbers.get(OptionStore.GAMMA), "a word of an earlier version");
    }

    @ParameterizedTest(name = "fuse {0} ticks -> {1}")
    @CsvSource({"80, 4.0, 16514043", "20, 1.0, 16014171", "21, 1.1, 16514043", "0, 0.0, 16014171",
        "-5, 0.0, 16014171", "12345, 617.3, 16514043"})
    void tntLabels(int ticks, String text, int rgb) {
        assertEquals(new TntTimer.Label(text, rgb), TntTimer.label(ticks));
    }

    @Test
    void chunkBorderLines() {
        assertEquals(4, ChunkBorders.lines(5, 70, -3, -64, 319, false, false, true).size(),
                "current chunk without rings: four vertical lines");
        List<ChunkBorders.Line> grid = ChunkBorders.lines(5, 70, -3, -64, 319, true, false, false);
        assertEquals(16, grid.size(), "the 3x3 corners");
        assertEquals(-16, ChunkBorders.lines(-0.5, 70, 0, -64, 319, false, false, true).get(0).x0(), "floor division");
        List<ChunkBorders.Line> rings = ChunkBorders.lines(5, 70, 5, -64, 319, false, true, true);
        assertEquals(4 + 5 * 4, rings.size(), "rings at 32..96 every 16: five squares");
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"low, 0.25", "lower, 0.4", "lowest, 0.55", "bogus, 0.25"})
    void lowFireDrops(String choice, float drop) {
        assertEquals(drop, LowFire.dropFor(choice), 1e-6);
    }

    @Test
    void clickRates() {
        for (int i = 0; i < 3; i++) {
            InputTracker.onButton(0, true);
            InputTracker.onButton(0, false);
            game.advanceMillis(200);
        }
        assertEquals(3, InputTracker.leftCps());
        assertEquals(0, InputTracker.rightCps());
        game.advanceMillis(1500);
        InputTracker.onButton(0, true);
        assertEquals(1, InputTracker.leftCps());
        assertTrue(InputTracker.leftDown());
    }

    @Test
    void tickRateEstimate() {
        TpsTracker.onTimeSync(0);
        game.advanceMillis(1000);
        TpsTracker.onTimeSync(0);
        assertEquals(-1, TpsTracker.tps(), "one interval is no estimate");
        for (int i = 0; i < 2; i++) {
            game.advanceMillis(1000);
            TpsTracker.onTimeSync(0);
        }
        assertEquals(20.0, TpsTracker.tps(), 1e-9);
        TpsTracker.reset();
        for (int i = 0; i < 5; i++) {
            TpsTracker.onTimeSync(0);
            game.advanceMillis(150);
        }
        assertEquals(-1, TpsTracker.tps(), "intervals of 150 ms are ignored");
        TpsTracker.reset();
        for (int i = 0; i < 5; i++) {
            TpsTracker.onTimeSync(0);
            game.advanceMillis(2000);
        }
        assertEquals(10.0, TpsTracker.tps(), 1e-9);
    }

    // --- widgets against the stand-in's state ---

    @Test
    void theFrameRateWidgetKeepsItsWidthUpTo999() {
        Widgets.Fps fps = module("fps");
        FeaturesConfig.get().setOption("fps", "lows", "false");
        game.state.fps = 5;
        float w5 = fps.widthDp();
        for (int f : new int[] {5, 60, 144, 999}) {
            game.state.fps = f;
            assertEquals(w5, fps.widthDp(), 1e-6, f + " fps");
        }
        game.state.fps = 1000;
        assertTrue(fps.widthDp() > w5, "widens once at 1,000");
        assertEquals(34, fps.heightDp());
        dev.ostrel.client.perf.OstrelAdaptive.setRung(0);
        assertTrue(fps.columns().isEmpty(), "no adaptive column at rung 0");
        dev.ostrel.client.perf.OstrelAdaptive.setRung(2);
        assertEquals("ad", fps.columns().get(0)[0]);
        dev.ostrel.client.perf.OstrelAdaptive.setRung(0);
        FeaturesConfig.get().setOption("fps", "frametime", "true");
        game.state.fps = 0;
        assertEquals("\u2014", fps.columns().get(0)[1], "no frame time at 0 fps");
        game.state.fps = 20;
        assertEquals(List.of("ms", "50.0", "444.4"), List.of(fps.columns().get(0)));
    }

    @Test
    void pingSamplesOncePerSecondAndScalesItsSparkline() {
        Widgets.Ping ping = module("ping");
        game.state.connected = true;
        game.state.ping = 30;
        ping.tick();
        assertTrue(ping.visible());
        assertFalse(ping.drawsSparkline(), "one sample draws no sparkline");
        game.advanceMillis(500);
        ping.tick();
        assertEquals(1, ping.samples(), "sampled at most once a second");
        game.advanceMillis(500);
        ping.tick();
        assertEquals(2, ping.samples());
        assertTrue(ping.drawsSparkline());
        assertEquals(60, ping.sparkScale(), "a 30 ms history is drawn against 60 ms");
        game.state.connected = false;
        ping.tick();
        assertEquals(0, ping.samples());
        assertFalse(ping.visible());
    }

    @Test
    void worldClockRows() {
        Widgets.Clock clock = module("clock");
        Widgets.DayCounter days = module("daycounter");
        FeaturesConfig.get().setOption("clock", "ingame", "true");
        game.state.dayTime = 0;
        assertEquals("Day 0  \u00b7  06:00", clock.secondRow());
        assertEquals(50, clock.heightDp());
        assertEquals("1", days.shown(), "day one counts from 1");
        game.state.dayTime = 24_000L * 1233 + 18_000;
        assertEquals("1,234", days.shown());
        assertEquals("Day 1233  \u00b7  00:00", clock.secondRow());
        FeaturesConfig.get().setOption("daycounter", "grouping", "false");
        FeaturesConfig.get().setOption("daycounter", "dayone", "false");
        assertEquals("1233", days.shown());
        game.millis = java.time.Instant.parse("2026-12-16T13:05:09Z").toEpochMilli();
        assertEquals("13:05:09", clock.shown());
        FeaturesConfig.get().setOption("clock", "format", "12h");
        FeaturesConfig.get().setOption("clock", "seconds", "false");
        assertEquals("1:05 PM", clock.shown());
    }

    @ParameterizedTest(name = "{0} ms at step {1}: {2}")
    @CsvSource({"3723450, 100, 1:02:03.4", "3723450, 10, 1:02:03.45", "3723450, 1000, 1:02:03", "65432, 100, 01:05.4",
        "999, 10, 00:00.99"})
    void stopwatchFormats(long ms, long step, String text) {
        assertEquals(text, Widgets.Stopwatch.format(ms, step));
    }

    @Test
    void theStopwatchRunsOnlyWhileItsModuleIsOn() {
        Widgets.Stopwatch sw = module("stopwatch");
        sw.onToggleKey();
        assertFalse(sw.running(), "off: the key does nothing");
        on("stopwatch");
        sw.onToggleKey();
        game.advanceMillis(1500);
        sw.onToggleKey();
        game.advanceMillis(1000);
        assertEquals(1500, sw.elapsedMillis());
        sw.onToggleKey();
        game.advanceMillis(200);
        sw.onResetKey();
        game.advanceMillis(300);
        assertEquals(300, sw.elapsedMillis(), "a running stopwatch runs on from zero");
        modules.setEnabled(sw, false);
        assertEquals(0, sw.elapsedMillis());
        assertFalse(sw.running());
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "remote, hidden      | false | mc.example.org | Example | false | true  | false | \u2022 \u2022 \u2022",
        "local world, hidden | true  | ''             | ''      | false | true  | false | Singleplayer",
        "realm, hidden       | false | realm          | ''      | true  | true  | false | Realm",
        "by name             | false | mc.example.org | Example | false | false | true  | Example",
        "blank name          | false | mc.example.org | ' '     | false | false | true  | mc.example.org",
        "no server           | false | ''             | ''      | false | false | false | \u2014",
    })
    void serverAddressShows(String name, boolean single, String address, String serverName, boolean realm,
                            boolean hide, boolean byName, String shown) {
        game.state.singleplayer = single;
        game.state.server = address.isEmpty() && !single ? null : new ClientState.Server(address, serverName, realm);
        FeaturesConfig.get().setOption("serveraddress", "hide", Boolean.toString(hide));
        FeaturesConfig.get().setOption("serveraddress", "name", Boolean.toString(byName));
        Widgets.ServerAddress w = module("serveraddress");
        assertEquals(shown, w.shownValue());
    }

    @Test
    void coordinatesAndFacing() {
        Widgets.Coords c = module("coords");
        game.state.x = -0.5;
        game.state.y = 64.9;
        game.state.z = 10.2;
        for (Object[] row : new Object[][] {{0f, "S"}, {90f, "W"}, {180f, "N"}, {-90f, "E"}, {44f, "S"}, {46f, "W"}}) {
            game.state.yaw = (Float) row[0];
            assertEquals(row[1], c.facingLetter(), "yaw " + row[0]);
        }
        assertTrue(c.widthDp() >= 208);
        FeaturesConfig.get().setOption("coords", "biome", "true");
        assertEquals(50, c.heightDp());
        assertEquals("Dark Forest", Widgets.biomeName("dark_forest"));
        assertEquals("NE", Widgets.point(Widgets.bearing(-135)));
        assertEquals(0, Widgets.degrees(Widgets.bearing(179.6f)));
    }

    @Test
    void effectsAreSortedLongestFirst() {
        game.state.effects.add(new ClientState.Effect("Speed", 1, 400, false, true));
        game.state.effects.add(new ClientState.Effect("Night Vision", 0, 0, true, true));
        game.state.effects.add(new ClientState.Effect("Poison", 0, 100, false, false));
        Widgets.Effects e = module("effects");
        assertTrue(e.visible() && e.transientWidget());
        assertEquals(List.of("Night Vision", "Speed 2", "Poison"),
                e.rows().stream().map(Widgets.Effects::name).toList());
        assertEquals("\u221e", Widgets.Effects.timer(e.rows().get(0)));
        assertEquals("0:20", Widgets.Effects.timer(e.rows().get(1)));
        assertEquals(16 + 26 * 3, e.heightDp());
    }

    @Test
    void theFallWidgetArmsFromItsHeight() {
        Widgets.Mlg mlg = module("mlgcobweb");
        game.state.onGround = false;
        game.state.fallDistance = 4;
        game.state.y = 100;
        game.state.groundY = 63;
        game.state.playerTicks = 1;
        mlg.tick();
        assertFalse(mlg.armed(), "below the threshold of 5");
        game.state.fallDistance = 6;
        game.state.playerTicks = 2;
        mlg.tick();
        assertTrue(mlg.armed() && mlg.visible());
        assertEquals(37, mlg.distance(), 1e-9);
        game.state.groundY = Double.NaN;
        game.state.playerTicks = 3;
        mlg.tick();
        assertTrue(Double.isNaN(mlg.distance()), "nothing below: unknown");
        game.state.flying = true;
        game.state.playerTicks = 4;
        mlg.tick();
        assertFalse(mlg.armed());
    }

    @Test
    void toggleSprintHoldsTheKeyUnlessSuppressed() {
        Widgets.Sprint sprint = module("sprint");
        on("sprint");
        sprint.tick();
        assertTrue(game.state.sprintKey);
        game.state.mouseCaptured = false;
        modules.setEnabled(sprint, false);
        assertFalse(game.state.sprintKey, "turning it off releases the key");
    }

    @Test
    void keystrokesEaseTheirPressAndRepaintOnlyWhileItMoves() {
        MoreWidgets.Keystrokes keys = module("keystrokes");
        assertEquals(63 + 25 + 17, keys.heightDp());
        Object idle = keys.contentKey();
        assertEquals(idle, keys.contentKey(), "a steady key is the same object");
        game.state.movement.put("forward", true);
        Object pressed = keys.contentKey();
        assertFalse(idle.equals(pressed));
        assertEquals(0, keys.amount(0), 1e-9);
        game.advanceMillis(80);
        assertEquals(0.75, keys.amount(0), 1e-9, "half way: 1 - (1 - 0.5)^2");
        game.advanceMillis(200);
        assertEquals(1, keys.amount(0), 1e-9);
        Object settled = keys.contentKey();
        game.advanceMillis(500);
        assertEquals(settled, keys.contentKey());
        assertEquals("LEF", MoreWidgets.Keystrokes.caption("left shift"));
    }

    @Test
    void theInformationBlockShowsItsChosenRows() {
        MoreWidgets.InfoHud info = module("infohud");
        game.state.biome = "snowy_taiga";
        game.state.yaw = 0;
        game.state.blockLight = 7;
        assertEquals(List.of("biome", "facing", "light"), info.rows().stream().map(r -> r[0]).toList());
        assertEquals("Snowy Taiga", info.rows().get(0)[1]);
        assertEquals("S  180\u00b0", info.rows().get(1)[1]);
        FeaturesConfig.get().setOption("infohud", "target", "true");
        assertEquals("\u2014", info.rows().get(3)[1], "no block aimed at");
        for (String k : List.of("biome", "facing", "light", "target")) {
            FeaturesConfig.get().setOption("infohud", k, "false");
        }
        assertEquals("info", info.rows().get(0)[0]);
        assertEquals(18 + 16, info.heightDp());
    }

    @Test
    void thePackDisplaySkipsRequiredPacks() {
        MoreWidgets.PackDisplay packs = module("packdisplay");
        game.state.packs.add(new ClientState.Pack("Default", true));
        assertEquals("None", packs.shown());
        game.state.packs.add(new ClientState.Pack("\u00a7aFresh\nAnimations ", false));
        game.state.packs.add(new ClientState.Pack("Faithful 32x", false));
        assertEquals("None", packs.shown(), "polled at most once a second");
        game.advanceMillis(1000);
        assertEquals("Faithful 32x  +1", packs.shown());
        assertEquals("Fresh Animations", MoreWidgets.PackDisplay.clean("\u00a7aFresh\nAnimations "));
    }

    @Test
    void armourAtAQuarterIsInDanger() {
        MoreWidgets.Armor armor = module("armor");
        assertFalse(armor.visible(), "nothing worn");
        ClientState.Item helmet = new ClientState.Item("iron_helmet", "Iron Helmet", 1, 124, 165, List.of());
        ClientState.Item boots = new ClientState.Item("iron_boots", "Iron Boots", 1, 100, 195, List.of());
        game.state.equipment.put("head", helmet);
        game.state.playerTicks++;
        assertTrue(armor.visible());
        assertEquals(16 + 4 * 26 + 3 * 4, armor.widthDp());
        assertEquals(48, armor.heightDp(), "numbers under the cells");
        assertTrue(MoreWidgets.Armor.danger(new ClientState.Item("x", "x", 1, 75, 100, List.of())),
                "exactly a quarter left");
        assertFalse(MoreWidgets.Armor.danger(boots));
        assertEquals("41", MoreWidgets.Armor.durabilityText(helmet, "count"));
        assertEquals("25%", MoreWidgets.Armor.durabilityText(helmet, "percent"));
        FeaturesConfig.get().setOption("armor", "durability", "bar");
        assertEquals(40, armor.heightDp());
    }

    @Test
    void theItemCounterAddsUpTheHeldType() {
        MoreWidgets.ItemCounter counter = module("itemcounter");
        assertFalse(counter.visible());
        ClientState.Item torches = new ClientState.Item("torch", "Torch", 12, 0, 0, List.of());
        game.state.equipment.put("mainhand", torches);
        game.state.inventory.add(torches);
        game.state.inventory.add(new ClientState.Item("torch", "Torch", 64, 0, 0, List.of()));
        game.state.inventory.add(new ClientState.Item("stone", "Stone", 64, 0, 0, List.of()));
        game.state.playerTicks++;
        assertTrue(counter.visible());
        assertEquals(76, counter.total());
    }

    @Test
    void theCrosshairReplacesTheGamesWhileOn() {
        List<String> ids = modules.all().stream().map(Module::id).toList();
        assertEquals(ids.indexOf("namebadge") + 1, ids.indexOf("crosshair"), "registered after the name badge");
        Crosshair crosshair = module("crosshair");
        var element = game.gameElements.get(Crosshair.ELEMENT);
        GameFixture.Canvas canvas = game.canvas();
        element.render(canvas, 0);
        assertEquals(1, game.gameCrosshairDraws, "off: the game's own crosshair");
        on("crosshair");
        element.render(canvas, 0);
        element.render(canvas, 0);
        assertEquals(1, game.gameCrosshairDraws);
        assertEquals(1, crosshair.layer().paints(), "painted once while nothing changes");
        java.awt.image.BufferedImage img = crosshair.layer().image();
        int mid = img.getRGB(img.getWidth() / 2, img.getHeight() / 2);
        assertTrue((mid & 0xFF) > 200 && (mid >>> 24) > 200, "light and opaque at the centre");
        FeaturesConfig.get().setOption("crosshair", "color", "ember");
        element.render(canvas, 0);
        assertEquals(2, crosshair.layer().paints());
        game.state.perspective = "third_back";
        element.render(canvas, 0);
        assertEquals(3, crosshair.draws(), "nothing outside first person");
        assertEquals(0xFBFBFB, Crosshair.colour("plaid"), "unknown colours are white");
    }

    @Test
    void withoutACrosshairElementTheModuleIsLeftOut() {
        game.gameElements.clear();
        List<Module> catalogue = dev.ostrel.client.modules.ModuleCatalogue.create();
        assertTrue(catalogue.stream().noneMatch(m -> m.id().equals("crosshair")));
        assertEquals(1, game.count("Ostrel: crosshair element not hooked: "));
    }

    @Test
    void theItemPopUpShowsOnANewItemOnly() {
        MoreWidgets.ItemInfo info = module("iteminfo");
        on("iteminfo");
        ClientState.Item sword = new ClientState.Item("diamond_sword", "Diamond Sword", 1, 0, 1561,
                List.of("Sharpness V", "Looting III", "Unbreaking III", "Mending", "Fire Aspect II", "Knockback II"));
        game.state.equipment.put("mainhand", sword);
        info.tick();
        assertFalse(info.visible(), "the first look only primes");
        game.state.equipment.remove("mainhand");
        info.tick();
        assertFalse(info.visible(), "an empty hand shows nothing");
        game.state.equipment.put("mainhand", sword);
        info.tick();
        assertEquals(6, info.lines().size());
        assertEquals("+1 more", info.lines().get(5), "six enchantments: five lines and a sixth");
        assertEquals(0, info.alpha(), 1e-9, "fades in from 0");
        game.advanceMillis(70);
        assertEquals(0.5, info.alpha(), 1e-9);
        game.advanceMillis(1000);
        assertEquals(1, info.alpha(), 1e-9);
        assertEquals(38 + 15 * 6, info.heightDp());
        game.advanceMillis(3000 - 1070 + 230);
        assertEquals(0.5, info.alpha(), 1e-9, "half way through the fade-out");
        game.advanceMillis(300);
        assertFalse(info.visible());
        game.state.equipment.put("mainhand", new ClientState.Item("diamond_sword", "Diamond Sword", 1, 3, 1561,
                sword.enchantments()));
        info.tick();
        assertFalse(info.visible(), "the same type with the same enchantments does not show again");
        game.state.equipment.put("mainhand", new ClientState.Item("enchanted_book", "Enchanted Book", 1, 0, 0,
                List.of("Mending")));
        info.tick();
        game.advanceMillis(200);
        assertTrue(info.visible());
    }

    /** Records what the world gizmos draw. */
    static final class Gizmos implements dev.ostrel.client.platform.RenderSubmission.Gizmos {
        final List<String> lines = new java.util.ArrayList<>();
        final List<double[]> cuboids = new java.util.ArrayList<>();
        final List<int[]> colours = new java.util.ArrayList<>();

        @Override
        public void line(double x0, double y0, double z0, double x1, double y1, double z1, float width, int argb,
                         boolean onTop) {
            lines.add(width + " " + Integer.toHexString(argb));
        }

        @Override
        public void cuboid(double x0, double y0, double z0, double x1, double y1, double z1, int fillArgb,
                           int lineArgb, float lineWidth) {
            cuboids.add(new double[] {x0, y0, z0, x1, y1, z1});
            colours.add(new int[] {fillArgb, lineArgb});
        }
    }

    @Test
    void worldGizmosDrawTheGridAndTheAimedBlock() {
        Gizmos g = new Gizmos();
        on("chunkborders");
        FeaturesConfig.get().setOption("chunkborders", "rings", "false");
        WorldGizmos.emit(g);
        assertEquals(4, g.lines.size(), "the current chunk's four corners");
        on("blockoverlay");
        WorldGizmos.emit(g);
        assertTrue(g.cuboids.isEmpty(), "aiming at air draws nothing");
        game.state.target = new int[] {10, 64, -3};
        game.state.targetOutline.add(new double[] {0, 0, 0, 1, 0.5, 1});
        game.state.spectator = true;
        WorldGizmos.emit(g);
        assertTrue(g.cuboids.isEmpty(), "nothing as a spectator");
        game.state.spectator = false;
        WorldGizmos.emit(g);
        assertEquals(1, g.cuboids.size());
        assertEquals(9.996, g.cuboids.get(0)[0], 1e-9, "grown by 0.004 on every side");
        assertEquals(64.504, g.cuboids.get(0)[4], 1e-9);
        assertEquals(0x33FBFBFB, g.colours.get(0)[0], "white fill at 20%");
        assertEquals(0xE6FBFBFB, g.colours.get(0)[1]);
        FeaturesConfig.get().setOption("blockoverlay", "style", "outline");
        FeaturesConfig.get().setOption("blockoverlay", "color", "aqua");
        WorldGizmos.emit(g);
        assertEquals(0, g.colours.get(1)[0], "outline only");
        assertEquals(0xE64DD7E6, g.colours.get(1)[1]);
    }

    @Test
    void theCompassShowsTheAimedBlockOnItsSecondRow() {
        Widgets.Direction dir = module("direction");
        assertEquals("", dir.aimedAt());
        assertEquals(34, dir.heightDp());
        FeaturesConfig.get().setOption("direction", "target", "true");
        assertEquals("\u2014", dir.aimedAt(), "no block aimed at");
        game.state.target = new int[] {-12, 70, 305};
        assertEquals("-12  70  305", dir.aimedAt());
        assertEquals(50, dir.heightDp());
        assertTrue(dir.widthDp() >= 168);
    }

    @Test
    void lowShieldMovesOnlyTheBlockingArmsItemByTheChosenAmount() {
        Object pose = new Object();
        record Case(String amount, String hand, boolean rightHanded, boolean rightArm, float[] move) {}
        for (Case c : java.util.List.of(
                new Case("low", "main", true, true, new float[] {0.06f, -0.12f, 0}),
                new Case("lower", "main", true, false, null),
                new Case("lowest", "off", true, false, new float[] {-0.18f, -0.32f, 0}),
                new Case("lowest", "off", false, true, new float[] {0.18f, -0.32f, 0}),
                new Case("low", "main", false, false, new float[] {-0.06f, -0.12f, 0}),
                new Case("nonsense", "main", true, true, new float[] {0.06f, -0.12f, 0}),
                new Case("low", null, true, true, null))) {
            on("lowshield");
            FeaturesConfig.get().setOption("lowshield", "amount", c.amount());
            module("lowshield").tick();
            game.state.blockingHand = c.hand();
            game.state.rightHanded = c.rightHanded();
            game.state.poseMoves.clear();
            LowShield.applyTo(pose, c.rightArm());
            if (c.move() == null) {
                assertEquals(0, game.state.poseMoves.size(), c.toString());
            } else {
                assertEquals(1, game.state.poseMoves.size(), c.toString());
                Object[] m = game.state.poseMoves.get(0);
                assertEquals(pose, m[0]);
                assertEquals(java.util.List.of(c.move()[0], c.move()[1], c.move()[2]),
                        java.util.List.of(m[1], m[2], m[3]), c.toString());
            }
        }
        FeaturesConfig.get().setEnabled("lowshield", false);
        module("lowshield").tick();
        game.state.blockingHand = "main";
        game.state.poseMoves.clear();
        LowShield.applyTo(pose, true);
        assertEquals(0, game.state.poseMoves.size(), "off, nothing moves");
    }
}
