package dev.ostrel.client.video;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.modules.ModuleCatalogue;
import dev.ostrel.client.hook.FramerateThrottleHook;
import dev.ostrel.client.platform.GameWindow;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.VideoPort;
import dev.ostrel.client.video.HardwareProbe.Tier;
import dev.ostrel.testing.GameFixture;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class VideoTest {
    @TempDir
    Path dir;
    GameFixture game;

    @BeforeEach
    void setUp() {
        game = new GameFixture(dir);
        FeaturesManager.init(Platform.get(), ModuleCatalogue.create());
        InactivityFpsMode.reset();
        WindowMode.reset();
        IrisCompat.forget();
    }

    @AfterEach
    void tearDown() {
        InactivityFpsMode.reset();
        WindowMode.reset();
        OstrelIdleThrottle.reset(false);
        game.close();
    }

    @ParameterizedTest(name = "{0} discrete={1} cores={3} ram={4} -> {5}")
    @CsvSource(delimiter = '|', value = {
        "NVIDIA GeForce RTX 3070       | true  | true  | 16 | 32 | HIGH",
        "NVIDIA GeForce RTX 3070       | true  | true  | 16 | 6  | LOW",
        "NVIDIA GeForce RTX 4060 Laptop GPU | true | true | 8 | 0 | HIGH",
        "''                            | false | false | 8  | 0  | MID",
        "''                            | false | false | 4  | 0  | LOW",
        "''                            | false | false | 8  | 8  | LOW",
        "Intel(R) UHD Graphics 620     | true  | true  | 8  | 16 | LOW",
        "AMD Radeon RX 6800 XT         | true  | true  | 8  | 16 | HIGH",
        "AMD Radeon RX 580             | true  | true  | 8  | 16 | MID",
        "NVIDIA GeForce GTX 1660 SUPER | true  | true  | 4  | 16 | MID",
        "Intel(R) Arc A770 Graphics    | true  | true  | 8  | 16 | HIGH",
        "NVIDIA Quadro P2000           | true  | true  | 8  | 4  | LOW",
        "AMD Radeon(TM) Graphics       | false | true  | 16 | 32 | LOW",
        "Some Discrete Adapter         | true  | true  | 2  | 16 | MID",
        "llvmpipe (LLVM 15.0.6, 256 bits) | false | true | 16 | 32 | MID",
    })
    void tiers(String name, boolean discrete, boolean known, int cores, long ram, Tier tier) {
        assertEquals(tier, HardwareProbe.classify(name, discrete, known, cores, ram));
    }

    @Test
    void theProbeCleansTheNameAndSummarises() {
        game.video = new VideoPort() {
            @Override
            public Device device() {
                return new Device("NVIDIA GeForce RTX 3070/PCIe/SSE2", "DISCRETE", "Vulkan");
            }

            @Override
            public long totalMemoryBytes() {
                return (long) (31.6 * (1L << 30));
            }

            @Override
            public int cores() {
                return 16;
            }
        };
        HardwareProbe p = HardwareProbe.probe(Platform.get().video());
        assertEquals("NVIDIA GeForce RTX 3070", p.gpuName());
        assertEquals(32, p.systemRamGib(), "rounded half up");
        assertEquals(Tier.HIGH, p.tier());
        assertTrue(p.vulkanActive());
        assertEquals("NVIDIA GeForce RTX 3070 \u00b7 16 threads \u00b7 32 GB \u00b7 High tier", p.summary());
        assertEquals(1, game.count("hardware probe \u2014 gpu='NVIDIA GeForce RTX 3070' discrete=true backend='Vulkan'"));
        HardwareProbe none = HardwareProbe.probe(VideoPort.NONE);
        assertTrue(none.summary().startsWith("Unknown GPU \u00b7 "));
        assertEquals("/leading", HardwareProbe.cleanName("/leading"), "a slash at the start is kept");
    }

    @ParameterizedTest(name = "{0} at {1} Hz caps at {2}")
    @CsvSource({"PVP, 144, 250", "MAX_FPS, 144, 250", "BALANCED, 144, 140", "IMMERSIVE, 144, 140",
        "PVP, 60, 120", "BALANCED, 60, 60", "PVP, 0, 120", "IMMERSIVE, -1, 60", "PVP, 25, 50", "BALANCED, 25, 30",
        "PVP, 75, 150", "BALANCED, 75, 70"})
    void frameRateCaps(VideoPresets preset, int hz, int cap) {
        assertEquals(cap, preset.fpsCap(hz));
    }

    @ParameterizedTest(name = "{0} {1} shaders={2}")
    @CsvSource(delimiter = '|', value = {
        "PVP       | LOW  | false | 8  | 8  | 8 chunks \u00b7 Fast \u00b7 120 fps",
        "BALANCED  | MID  | false | 14 | 12 | 14 chunks \u00b7 Fancy \u00b7 60 fps",
        "BALANCED  | HIGH | false | 18 | 12 | 18 chunks \u00b7 Fancy \u00b7 60 fps",
        "IMMERSIVE | HIGH | false | 32 | 16 | 32 chunks \u00b7 Fabulous \u00b7 60 fps",
        "IMMERSIVE | HIGH | true  | 16 | 16 | 16 chunks \u00b7 Fancy \u00b7 60 fps",
        "IMMERSIVE | LOW  | true  | 10 | 12 | 10 chunks \u00b7 Fancy \u00b7 60 fps",
        "MAX_FPS   | MID  | false | 8  | 8  | 8 chunks \u00b7 Fast \u00b7 120 fps",
        "MAX_FPS   | HIGH | false | 10 | 8  | 10 chunks \u00b7 Fast \u00b7 120 fps",
    })
    void presetTablesAndSummaries(VideoPresets preset, Tier tier, boolean shaders, int render, int sim, String summary) {
        assertEquals(render, preset.renderDistance(tier, shaders));
        assertEquals(sim, preset.simulationDistance(tier));
        assertEquals(summary, preset.summary(tier, shaders, 60));
    }

    @Test
    void applyingAPresetSetsTheOptionsAndStoresItsKey() {
        game.numbers.put("screenEffectScale", 0.3);
        game.numbers.put("fovEffectScale", 0.4);
        game.numbers.put("darknessEffectScale", 0.6);
        game.numbers.put("gamma", 0.8);
        assertNull(VideoPresets.stored(), "never chosen");
        VideoPresets.MAX_FPS.apply(Tier.MID);
        assertEquals(0.3, game.numbers.get("screenEffectScale"));
        assertEquals(0.4, game.numbers.get("fovEffectScale"));
        assertEquals(0.6, game.numbers.get("darknessEffectScale"));
        assertEquals(0.8, game.numbers.get("gamma"), "Max FPS leaves the brightness alone");
        assertEquals(8.0, game.numbers.get("renderDistance"));
        assertEquals(120.0, game.numbers.get("framerateLimit"));
        assertEquals("MINIMAL", game.choices.get("particles"));
        assertEquals("false", game.choices.get("enableVsync"));
        assertEquals(5.0, game.numbers.get("weatherRadius"), "min of the fallback range");
        assertEquals(VideoPresets.MAX_FPS, VideoPresets.stored());
        assertEquals(1, game.optionSaves);
        VideoPresets.BALANCED.apply(Tier.LOW);
        assertEquals("false", game.choices.get("entityShadows"), "no entity shadows on the Low tier");
        assertEquals(10.0, game.numbers.get("weatherRadius"));
        assertEquals(1.0, game.numbers.get("gamma") == 0.8 ? 1.0 : 0, "Balanced leaves the brightness too");
        assertEquals(InactivityFpsMode.AFK, InactivityFpsMode.current(), "a preset sets the background mode to AFK");
        VideoPresets.PVP.apply(Tier.HIGH);
        assertEquals(1.0, game.numbers.get("gamma"));
        VideoPresets.markCustom();
        assertNull(VideoPresets.stored(), "custom is no stored preset");
        FeaturesConfig.get().setOption("video", "preset", "ultra");
        assertNull(VideoPresets.stored());
    }

    // --- the renderer mod's options file ---

    @Test
    void theOptionsFileKeepsUnknownGroupsAndKeys() throws IOException {
        Path config = dir.resolve("config");
        Files.createDirectories(config);
        Path file = config.resolve(SodiumOptionsFile.FILE);
        Files.writeString(file, "{\"quality\":{\"weather_quality\":\"FAST\",\"future_key\":[1,2]},"
                + "\"performance\":{\"chunk_builder_threads\":2.5},\"notifications\":{\"seen\":true},\"extra\":5}");
        SodiumOptionsFile f = new SodiumOptionsFile(config);
        assertTrue(f.writable());
        assertEquals(7, f.intValue("performance", "chunk_builder_threads", 7), "not a whole number: the default");
        assertEquals("FAST", f.string("quality", "weather_quality", "?"));
        assertEquals(3, f.intValue("quality", "future_key", 3), "not a primitive: the default");
        f.setInt("performance", "chunk_builder_threads", 4);
        f.setBool("advanced", "use_persistent_mapping", false);
        f.setIntDeferred("performance", "always_defer", 1);
        JsonObject saved = JsonParser.parseString(Files.readString(file)).getAsJsonObject();
        assertEquals("[1,2]", saved.getAsJsonObject("quality").get("future_key").toString());
        assertTrue(saved.getAsJsonObject("notifications").get("seen").getAsBoolean());
        assertEquals(5, saved.get("extra").getAsInt());
        assertEquals(4, saved.getAsJsonObject("performance").get("chunk_builder_threads").getAsInt());
        assertFalse(saved.getAsJsonObject("performance").has("always_defer"), "deferred until flushed");
        f.flush();
        assertTrue(JsonParser.parseString(Files.readString(file)).getAsJsonObject().getAsJsonObject("performance")
                .has("always_defer"));
        assertFalse(Files.exists(config.resolve(SodiumOptionsFile.FILE + ".tmp")));
    }

    @Test
    void anUnreadableOptionsFileIsLeftAlone() throws IOException {
        Path config = dir.resolve("config");
        Files.createDirectories(config);
        Path file = config.resolve(SodiumOptionsFile.FILE);
        Files.writeString(file, "{broken");
        SodiumOptionsFile f = new SodiumOptionsFile(config);
        assertFalse(f.writable());
        f.setInt("performance", "chunk_builder_threads", 4);
        assertEquals("{broken", Files.readString(file));
        assertEquals(1, game.count("sodium-options.json unreadable \u2014 leaving it alone"));
        Files.writeString(file, "");
        assertTrue(new SodiumOptionsFile(config).writable(), "an empty file is an empty object");
        Files.delete(file);
        SodiumOptionsFile absent = new SodiumOptionsFile(config);
        absent.setString("quality", "weather_quality", "FANCY");
        assertTrue(Files.exists(file), "created on the first save");
    }

    // --- window mode ---

    /** A game window with the fields the mode change uses. */
    static final class Window implements GameWindow {
        boolean requested;
        boolean attached;
        int x = 100, y = 80, w = 1280, h = 720;
        int[] remembered;
        int[] detached;
        final List<String> attributes = new ArrayList<>();
        Monitor monitor = new Monitor() {
            @Override
            public int[] currentMode() {
                return new int[] {2560, 1440};
            }

            @Override
            public int x() {
                return 0;
            }

            @Override
            public int y() {
                return 0;
            }

            @Override
            public boolean accessorsAvailable() {
                return true;
            }
        };
        boolean soft = true;
        int reruns;

        @Override public boolean fullscreenRequested() { return requested; }
        @Override public void clearFullscreenRequest() { requested = false; }
        @Override public boolean attachedToMonitor() { return attached; }
        @Override public int x() { return x; }
        @Override public int y() { return y; }
        @Override public int width() { return w; }
        @Override public int height() { return h; }
        @Override public void rememberWindowed(int rx, int ry, int rw, int rh) { remembered = new int[] {rx, ry, rw, rh}; }
        @Override public Monitor bestMonitor() { return monitor; }
        @Override public void setAttribute(String a, boolean on) { attributes.add(a + "=" + on); }

        @Override
        public void detach(int dx, int dy, int dw, int dh) {
            detached = new int[] {dx, dy, dw, dh};
            x = dx;
            y = dy;
            w = dw;
            h = dh;
        }

        @Override public boolean hasSoftScreenQuery() { return soft; }
        @Override public void rerunSetMode() { reruns++; }
    }

    @Test
    void borderlessFullscreenCoversTheMonitorAndWindowedComesBack() {
        Window w = new Window();
        w.requested = true;
        assertTrue(WindowMode.setMode(w), "the game's exclusive change is skipped");
        assertEquals(List.of(0, 0, 2560, 1441), List.of(w.detached[0], w.detached[1], w.detached[2], w.detached[3]));
        assertEquals(List.of(100, 80, 1280, 720), List.of(w.remembered[0], w.remembered[1], w.remembered[2],
                w.remembered[3]));
        assertTrue(w.attributes.containsAll(List.of("decorated=false", "floating=false", "auto_iconify=false")));
        assertTrue(WindowMode.borderless());
        assertTrue(WindowMode.setMode(w), "switching on twice");
        assertEquals(100, w.remembered[0], "keeps the remembered rectangle of the first switch");
        assertEquals(1, game.count("capture-safe fullscreen \u2014 detached 2560x1441 at 0,0, anti-flip pixel on"));
        w.requested = false;
        assertFalse(WindowMode.setMode(w), "the game's own change to windowed restores the rectangle");
        assertEquals("decorated=true", w.attributes.get(w.attributes.size() - 1));
        assertFalse(WindowMode.borderless());
        w.monitor = null;
        w.requested = true;
        assertTrue(WindowMode.setMode(w));
        assertFalse(w.requested, "no monitor: the request is cleared");
        assertEquals(1, game.count("Failed to find suitable monitor for fullscreen mode"));
    }

    @Test
    void withoutAModeOrOffWindowsTheGameDecides() {
        Window w = new Window();
        w.requested = true;
        w.monitor = new Window().monitor;
        Window noMode = new Window();
        noMode.requested = true;
        noMode.monitor = new GameWindow.Monitor() {
            @Override public int[] currentMode() { return null; }
            @Override public int x() { return 0; }
            @Override public int y() { return 0; }
            @Override public boolean accessorsAvailable() { return true; }
        };
        assertFalse(WindowMode.setMode(noMode), "no video mode: exclusive fullscreen runs");
        game.video = new VideoPort() {
            @Override
            public GameWindow gameWindow() {
                return w;
            }
        };
        assertFalse(WindowMode.takeOverSetMode(), "Linux keeps the game's own mode change");
        WindowMode.apply();
        assertEquals("auto_iconify=false", w.attributes.get(0));
        game.choices.put("exclusiveFullscreen", "true");
        game.fullscreen = true;
        WindowMode.apply();
        assertEquals("auto_iconify=true", w.attributes.get(1));
        assertEquals(1, w.reruns);
    }

    // --- background frame rate ---

    @Test
    void theBackgroundModeFollowsTheStoredChoiceThenTheGame() {
        game.choices.put(InactivityFpsMode.GAME_OPTION, "AFK");
        assertEquals(InactivityFpsMode.AFK, InactivityFpsMode.current());
        InactivityFpsMode.reset();
        FeaturesConfig.get().setOption("video", "inactivityFps", "off");
        assertEquals(InactivityFpsMode.OFF, InactivityFpsMode.current());
        assertTrue(InactivityFpsMode.bypassesThrottles());
        InactivityFpsMode.apply(InactivityFpsMode.MINIMIZED);
        assertEquals("MINIMIZED", game.choices.get(InactivityFpsMode.GAME_OPTION));
        assertEquals("minimized", FeaturesConfig.get().optionRaw("video", "inactivityFps", ""));
        assertFalse(InactivityFpsMode.bypassesThrottles());
        InactivityFpsMode.apply(InactivityFpsMode.OFF);
        assertEquals("MINIMIZED", game.choices.get(InactivityFpsMode.GAME_OPTION), "Off keeps the game at Minimized");
    }

    @Test
    void anUnfocusedVisibleWindowDropsToOneFrameAndDucksItsSound() {
        List<Float> gains = new ArrayList<>();
        game.video = new VideoPort() {
            @Override
            public boolean setSoundGain(float gain) {
                gains.add(gain);
                return true;
            }
        };
        OstrelIdleThrottle.reset(true);
        InactivityFpsMode.apply(InactivityFpsMode.AFK);
        assertEquals(0, OstrelIdleThrottle.framerateLimit(), "focused");
        game.focused = false;
        assertEquals(1, OstrelIdleThrottle.framerateLimit());
        assertEquals(1, FramerateThrottleHook.getFramerateLimitReturn(120));
        OstrelIdleThrottle.tick();
        OstrelIdleThrottle.tick();
        assertEquals(List.of(0.25f), gains, "ducked once");
        game.iconified = true;
        assertEquals(0, OstrelIdleThrottle.framerateLimit(), "an iconified window is the game's own throttle");
        game.iconified = false;
        InactivityFpsMode.apply(InactivityFpsMode.OFF);
        assertEquals(0, OstrelIdleThrottle.framerateLimit(), "Off runs at full speed");
        OstrelIdleThrottle.tick();
        assertEquals(List.of(0.25f, 1.0f), gains);
        assertEquals(144, FramerateThrottleHook.getFramerateLimitStart(144,
                FramerateThrottleHook.ThrottleReason.WINDOW_ICONIFIED).getAsInt(), "Off renders iconified at the limit");
        InactivityFpsMode.apply(InactivityFpsMode.MINIMIZED);
        assertTrue(FramerateThrottleHook.getFramerateLimitStart(144,
                FramerateThrottleHook.ThrottleReason.AFK).isEmpty(), "Minimized lets the game's throttles apply");
    }

    @ParameterizedTest(name = "block {0}, ram {1} MiB, free {2} MiB -> {3}")
    @CsvSource({
        "0, 16384, -1, 2048",
        "2147483648, 16384, -1, 2048",
        "134217728, 16384, -1, -1",
        "0, 0, -1, -1",
        "0, 16384, 2560, 1024",
        "0, 16384, 1000, 512",
        "0, 65536, -1, -1",
    })
    void voxyBudget(long block, long ramMib, long freeMib, long budget) {
        assertEquals(budget, VoxyGeometryBudget.budgetMib(ramMib, freeMib, VoxyGeometryBudget.defaultBytes(block)));
    }

    @Test
    void voxyDefaultBufferFromTheStorageBlock() {
        assertEquals(4_294_967_296L - 1024, VoxyGeometryBudget.defaultBytes(0));
        assertEquals(536_870_912L, VoxyGeometryBudget.defaultBytes(134_217_728L), "128 MiB blocks: at least 512 MiB");
        assertEquals(4L * 1_073_741_824L - 1024, VoxyGeometryBudget.defaultBytes(1_500_000_000L));
    }

    @Test
    void aPlayerSetVoxyPropertyIsLeftAlone() {
        String before = System.getProperty(VoxyGeometryBudget.PROPERTY);
        try {
            System.setProperty(VoxyGeometryBudget.PROPERTY, "3000");
            game.video = new VideoPort() {
                @Override
                public long totalMemoryBytes() {
                    return 16384L << 20;
                }
            };
            VoxyGeometryBudget.run();
            assertEquals("3000", System.getProperty(VoxyGeometryBudget.PROPERTY));
            System.clearProperty(VoxyGeometryBudget.PROPERTY);
            VoxyGeometryBudget.run();
            assertEquals("2048", System.getProperty(VoxyGeometryBudget.PROPERTY));
            assertEquals(1, game.count("Voxy geometry buffer capped at 2048 MiB (no NVX VRAM query on this GPU; "
                    + "ram=16384 MiB, freeVram=? MiB)"));
        } finally {
            if (before == null) {
                System.clearProperty(VoxyGeometryBudget.PROPERTY);
            } else {
                System.setProperty(VoxyGeometryBudget.PROPERTY, before);
            }
        }
    }
}
