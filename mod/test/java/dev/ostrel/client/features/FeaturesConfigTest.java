package dev.ostrel.client.features;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.platform.OptionStore;
import dev.ostrel.testing.TestPlatform;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class FeaturesConfigTest {
    private static final ModuleDirectory MODULES = new ModuleDirectory() {
        private final Set<String> ids = Set.of("fps", "ping", "coords");

        @Override
        public boolean isModule(String id) {
            return ids.contains(id);
        }

        @Override
        public boolean defaultOn(String id) {
            return FeaturesManager.DEFAULT_ON.contains(id);
        }
    };

    /** A HUD widget with a lows option, anchored top-right by default. */
    static final class FpsWidget extends HudModule {
        FpsWidget() {
            super("fps", "FPS", "Frames per second.");
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.bool("lows", "Show lows", true));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.TOP_RIGHT;
        }

        @Override
        public float defaultScale() {
            return 1.15f;
        }

        @Override
        public float widthDp() {
            return 60;
        }

        @Override
        public float heightDp() {
            return 20;
        }

        @Override
        public Object contentKey() {
            return 0;
        }

        @Override
        public void paint(java.awt.Graphics2D g, float width, float height, float s) {}
    }

    @TempDir
    Path dir;
    private Path file;
    private TestPlatform platform;

    @BeforeEach
    void setUp() {
        platform = TestPlatform.install();
        file = dir.resolve("ostrel").resolve("features.json");
    }

    @AfterEach
    void tearDown() {
        platform.close();
    }

    private void write(String json) throws IOException {
        Files.createDirectories(file.getParent());
        Files.writeString(file, json);
    }

    /** Writes the way the launcher does: a temporary file moved over the target. */
    private void writeAsLauncher(String json) throws IOException {
        Files.createDirectories(file.getParent());
        Path tmp = file.resolveSibling("features.json.launcher.tmp");
        Files.writeString(tmp, json);
        Files.move(tmp, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
    }

    private JsonObject onDisk() throws IOException {
        return JsonParser.parseString(Files.readString(file)).getAsJsonObject();
    }

    private FeaturesConfig load() {
        return FeaturesConfig.init(dir, MODULES);
    }

    @Test
    void noFileMeansDefaults() {
        FeaturesConfig c = load();
        assertTrue(c.enabled("fps"));
        assertTrue(c.enabled("coords"));
        assertFalse(c.enabled("ping"));
        assertFalse(c.enabled("zoom"), "an unregistered id is off");
        assertFalse(c.hasPlacement("fps"));
        WidgetPlacement p = c.placement(new FpsWidget());
        assertEquals(HudAnchor.TOP_RIGHT, p.anchor);
        assertEquals(1.15f, p.scale);
        assertEquals("true", c.option(new FpsWidget(), "lows"));
        assertEquals("", c.option(new FpsWidget(), "nothing"));
        assertFalse(Files.exists(file), "reading writes nothing");
    }

    @Test
    void readsEntriesByTheirRules() throws IOException {
        write("""
                {"schema": 1, "modules": {
                  "fps": {"enabled": "TRUE", "anchor": "nowhere", "options": {"lows": false, "n": 3}},
                  "ping": {"enabled": 1},
                  "coords": {"enabled": false, "anchor": "bottom-right", "x": 4, "y": "8.5", "scale": 2},
                  "broken": 7
                }, "flags": {"chatDefaultsApplied": "true", "other": 0}}
                """);
        FeaturesConfig c = load();
        assertTrue(c.enabled("fps"));
        assertFalse(c.enabled("ping"));
        assertFalse(c.enabled("coords"));
        WidgetPlacement fps = c.placement(new FpsWidget());
        assertEquals(HudAnchor.TOP_LEFT, fps.anchor);
        assertEquals(16, fps.x);
        assertEquals(16, fps.y);
        assertEquals(1, fps.scale);
        assertEquals("false", c.optionRaw("fps", "lows", null));
        assertEquals("3", c.optionRaw("fps", "n", null));
        assertEquals("x", c.optionRaw("fps", "missing", "x"));
        assertTrue(c.hasPlacement("coords"));
        assertTrue(c.flag("chatDefaultsApplied"));
        assertFalse(c.flag("other"));
    }

    @Test
    void aBrokenFileWarnsOnceAndKeepsTheState() throws IOException {
        write("{\"modules\": {\"ping\": {\"enabled\": true}}}");
        FeaturesConfig c = load();
        assertTrue(c.enabled("ping"));
        write("{\"modules\": {\"ping\": {\"enabled\": false, \"anchor\": \"top\", \"x\": \"abc\"}}}");
        c.reloadWhenChanged();
        c.reloadWhenChanged();
        assertTrue(c.enabled("ping"), "the whole file is ignored");
        assertEquals(1, platform.count("features.json unreadable — using defaults:"));
        write("not json at all, and longer");
        c.reloadWhenChanged();
        assertEquals(2, platform.count("features.json unreadable — using defaults:"));
        c.setEnabled("fps", false);
        assertFalse(onDisk().getAsJsonObject("modules").getAsJsonObject("fps").get("enabled").getAsBoolean(),
                "the next change overwrites the broken file with a valid one");
    }

    /** Hostile texts: each is ignored whole with one warning, and the state read before stays. */
    static Stream<String> hostileFiles() {
        String deep = "[".repeat(5_000) + "]".repeat(5_000);
        return Stream.of(
                "{\"modules\": {\"ping\": {\"enabled\": false}}, \"extra\": " + deep + "}",
                // lenient syntax the parser accepts must not hide the brackets from the depth check
                "{\"modules\": {}, /* \" */ \"extra\": " + deep + "}",
                "{\"modules\": {}, un\"quoted: " + deep + "}",
                "{\"modules\": {\"ping\": {\"enabled\": false, \"anchor\": \"top\", \"x\": \"NaN\"}}}",
                "{\"modules\": {\"ping\": {\"enabled\": false, \"anchor\": \"top\", \"y\": \"Infinity\"}}}",
                "{\"modules\": {\"ping\": {\"enabled\": false, \"anchor\": \"top\", \"scale\": \"-Infinity\"}}}",
                "{\"modules\": {\"ping\": {\"enabled\": false, \"anchor\": \"top\", \"x\": 1e40}}}",
                "{\"modules\": {\"ping\": {\"enabled\": false, \"anchor\": \"top\", \"y\": \"-1e40\"}}}");
    }

    @org.junit.jupiter.params.ParameterizedTest
    @org.junit.jupiter.params.provider.MethodSource("hostileFiles")
    void aHostileFileIsRefusedWholeAndTheStateKept(String hostile) throws IOException {
        write("{\"modules\": {\"ping\": {\"enabled\": true}, \"fps\": {\"anchor\": \"top\", \"x\": 3}}}");
        FeaturesConfig c = load();
        write(hostile);
        c.reloadWhenChanged();
        assertTrue(c.enabled("ping"), "the whole file is ignored");
        assertEquals(3, c.placement(new FpsWidget()).x);
        assertEquals(1, platform.count("features.json unreadable — using defaults:"));
    }

    @Test
    void nestingWithinTheLimitIsRead() throws IOException {
        String deep = "[".repeat(40) + "]".repeat(40);
        write("{\"modules\": {\"ping\": {\"enabled\": true}}, \"extra\": " + deep + "}");
        FeaturesConfig c = load();
        assertTrue(c.enabled("ping"));
        assertEquals(0, platform.count("features.json unreadable"));
    }

    @Test
    void writesRoundedPrettyJsonAtomically() throws IOException {
        FeaturesConfig c = load();
        c.setPlacement("fps", HudAnchor.BOTTOM_RIGHT, 16.04f, 7.96f, 1.15f);
        c.setOption("fps", "lows", "true");
        String text = Files.readString(file);
        assertTrue(text.contains("\n  \"modules\": {\n    \"fps\": {\n      \"anchor\": \"bottom-right\","), text);
        JsonObject fps = onDisk().getAsJsonObject("modules").getAsJsonObject("fps");
        assertEquals("16.0", fps.get("x").toString());
        assertEquals("8.0", fps.get("y").toString());
        assertEquals("1.2", fps.get("scale").toString());
        assertEquals(1, onDisk().get("schema").getAsInt());
        assertFalse(onDisk().has("flags"), "flags are written only when one is set");
        try (Stream<Path> files = Files.list(file.getParent())) {
            assertEquals(List.of(file), files.toList(), "no temporary file is left behind");
        }
        c.clearPlacement("fps");
        assertFalse(onDisk().getAsJsonObject("modules").getAsJsonObject("fps").has("anchor"));
    }

    @Test
    void unknownEntriesSurviveTheModsSave() throws IOException {
        write("""
                {
                  "schema": 1,
                  "modules": {
                    "fps": {"enabled": true, "glow": {"r": 1}},
                    "futurewidget": {"enabled": true, "anchor": "top", "x": 3.0, "y": 4.0, "scale": 1.0,
                                     "options": {"style": "neon"}},
                    "perf": {"options": {"terrainSpike": "false", "brandNewSwitch": "7"}}
                  },
                  "launcherNotes": {"importedFrom": "other"}
                }
                """);
        FeaturesConfig c = load();
        c.setEnabled("ping", true);
        JsonObject root = onDisk();
        JsonObject modules = root.getAsJsonObject("modules");
        assertEquals("neon", modules.getAsJsonObject("futurewidget").getAsJsonObject("options").get("style").getAsString());
        assertEquals("top", modules.getAsJsonObject("futurewidget").get("anchor").getAsString());
        assertEquals("7", modules.getAsJsonObject("perf").getAsJsonObject("options").get("brandNewSwitch").getAsString());
        assertEquals(1, modules.getAsJsonObject("fps").getAsJsonObject("glow").get("r").getAsInt());
        assertEquals("other", root.getAsJsonObject("launcherNotes").get("importedFrom").getAsString());
        assertTrue(modules.getAsJsonObject("ping").get("enabled").getAsBoolean());
    }

    @Test
    void aLauncherWriteWhileRunningIsKeptByTheNextSave() throws IOException {
        FeaturesConfig c = load();
        c.setEnabled("fps", false);
        writeAsLauncher("""
                {"schema": 1, "modules": {"fps": {"enabled": false},
                 "perf": {"options": {"ostrelAdaptive": "true"}},
                 "coords": {"anchor": "left", "x": 1, "y": 2, "scale": 1}}}
                """);
        c.setEnabled("ping", true);
        JsonObject modules = onDisk().getAsJsonObject("modules");
        assertEquals("true", modules.getAsJsonObject("perf").getAsJsonObject("options").get("ostrelAdaptive").getAsString());
        assertEquals("left", modules.getAsJsonObject("coords").get("anchor").getAsString());
        assertTrue(modules.getAsJsonObject("ping").get("enabled").getAsBoolean());
        assertEquals("true", c.optionRaw("perf", "ostrelAdaptive", null), "the re-read reached memory too");
    }

    @Test
    void liveChangesSurviveAReReadAndArePersistedLater() throws IOException {
        FeaturesConfig c = load();
        c.setOptionLive("fps", "size", "3");
        assertFalse(Files.exists(file), "a live change writes nothing");
        writeAsLauncher("{\"modules\": {\"perf\": {\"options\": {\"packetBudget\": \"false\"}}}}");
        c.reloadWhenChanged();
        assertEquals("3", c.optionRaw("fps", "size", null));
        assertEquals("false", c.optionRaw("perf", "packetBudget", null));
        c.persist();
        JsonObject modules = onDisk().getAsJsonObject("modules");
        assertEquals("3", modules.getAsJsonObject("fps").getAsJsonObject("options").get("size").getAsString());
        assertEquals("false", modules.getAsJsonObject("perf").getAsJsonObject("options").get("packetBudget").getAsString());
    }

    @Test
    void sharedAndProfileEntriesApplyWithoutWriting() throws IOException {
        FeaturesConfig c = load();
        c.setOption("fps", "a", "1");
        c.applyShared("fps", null, new WidgetPlacement(HudAnchor.CENTER, 1, 2, 1), Map.of("b", "2"));
        assertEquals(HudAnchor.CENTER, c.placement(new FpsWidget()).anchor);
        assertEquals("1", c.optionRaw("fps", "a", null));
        c.applyProfile("fps", false, null, List.of("a"), Map.of("c", "3"));
        assertNull(c.optionRaw("fps", "a", null));
        assertFalse(c.hasPlacement("fps"));
        assertFalse(c.enabled("fps"));
        assertFalse(onDisk().getAsJsonObject("modules").getAsJsonObject("fps").has("enabled"), "not written yet");
        c.persist();
        assertFalse(onDisk().getAsJsonObject("modules").getAsJsonObject("fps").get("enabled").getAsBoolean());
    }

    @Test
    void relaxedChatDefaultsApplyOnce() throws IOException {
        Map<String, Double> store = new HashMap<>(Map.of(OptionStore.CHAT_SCALE, 1.0,
                OptionStore.CHAT_HEIGHT_UNFOCUSED, 0.2, OptionStore.TEXT_BACKGROUND_OPACITY, 0.5004));
        int[] saves = {0};
        OptionStore options = new OptionStore() {
            @Override
            public double number(String key, double fallback) {
                return store.getOrDefault(key, fallback);
            }

            @Override
            public void setNumber(String key, double value) {
                store.put(key, value);
            }

            @Override
            public void save() {
                saves[0]++;
            }
        };
        FeaturesConfig c = load();
        c.applyRelaxedChatDefaults(options);
        assertEquals(0.7, store.get(OptionStore.CHAT_SCALE));
        assertEquals(0.2, store.get(OptionStore.CHAT_HEIGHT_UNFOCUSED), "a value the player changed stays");
        assertEquals(0.35, store.get(OptionStore.TEXT_BACKGROUND_OPACITY));
        assertEquals(1, saves[0]);
        assertTrue(onDisk().getAsJsonObject("flags").get("chatDefaultsApplied").getAsBoolean());
        assertEquals(1, platform.count("Ostrel: relaxed chat defaults applied (one-time)"));
        store.put(OptionStore.CHAT_SCALE, 1.0);
        FeaturesConfig again = load();
        again.applyRelaxedChatDefaults(options);
        assertEquals(1.0, store.get(OptionStore.CHAT_SCALE), "the player's later choice is kept");
        assertEquals(1, saves[0]);
    }

    @Test
    void aFailedWriteKeepsTheChangeInMemory() throws IOException {
        Files.writeString(dir.resolve("ostrel"), "a file where the folder should be");
        FeaturesConfig c = load();
        c.setEnabled("ping", true);
        assertTrue(c.enabled("ping"));
        assertEquals(1, platform.count("features.json write failed:"));
    }
}
