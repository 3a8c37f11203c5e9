package dev.ostrel.client.analytics;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.modules.ModuleCatalogue;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.VideoPort;
import dev.ostrel.client.video.HardwareProbe;
import dev.ostrel.testing.GameFixture;
import java.io.IOException;
import java.math.BigDecimal;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

public class SessionSummaryTest {
    @TempDir
    Path dir;
    GameFixture game;

    @BeforeEach
    void setUp() {
        game = new GameFixture(dir);
        game.video = new VideoPort() {
            @Override
            public Device device() {
                return new Device("NVIDIA GeForce RTX 3070/PCIe/SSE2", "DISCRETE", "OpenGL");
            }

            @Override
            public long totalMemoryBytes() {
                return 32L << 30;
            }
        };
        HardwareProbe.forget();
        FeaturesManager.init(Platform.get(), ModuleCatalogue.create());
        SessionSummary.reset(true);
    }

    @AfterEach
    void tearDown() {
        SessionSummary.reset(false);
        HardwareProbe.forget();
        game.close();
    }

    Path file() {
        return dir.resolve(SessionSummary.FILE);
    }

    JsonObject written() throws IOException {
        return JsonParser.parseString(Files.readString(file())).getAsJsonObject();
    }

    @ParameterizedTest(name = "\"{0}\" -> {1}")
    @CsvSource({"1, true", "true, true", "TRUE, true", "yes, false", "0, false", "'', false"})
    void theLaunchersSwitch(String value, boolean on) {
        assertEquals(on, SessionSummary.switchOn(value));
    }

    @Test
    void noFileWhenOff() {
        SessionSummary.reset(false);
        SessionSummary.count(10_000_000L);
        SessionSummary.feature("zoom");
        SessionSummary.write(dir);
        assertFalse(Files.exists(file()));
    }

    @Test
    void aShortRunHasNoFrameFigures() throws IOException {
        for (int i = 0; i < 599; i++) {
            SessionSummary.count(10_000_000L);
        }
        SessionSummary.write(dir);
        JsonObject o = written();
        assertEquals(Set.of("v", "gpu", "tier", "features", "widgets", "emotes", "shots"), o.keySet());
        assertEquals("high", o.get("tier").getAsString());
        assertEquals("NVIDIA GeForce RTX 3070", o.get("gpu").getAsString());
    }

    @Test
    void sixHundredFramesGiveTheFiguresAndTheLowFromTheHistogram() throws IOException {
        for (int i = 0; i < 990; i++) {
            SessionSummary.count(10_000_000L);
        }
        for (int i = 0; i < 10; i++) {
            SessionSummary.count(40_000_000L);
        }
        SessionSummary.count(700_000_000L);
        SessionSummary.count(0);
        SessionSummary.feature("zoom");
        SessionSummary.feature("menu");
        SessionSummary.feature("zoom");
        SessionSummary.emote();
        SessionSummary.screenshot();
        SessionSummary.screenshot();
        SessionSummary.write(dir);
        JsonObject o = written();
        assertEquals(24.9, o.get("p1").getAsDouble(), 1e-9, "ten 40 ms frames fall into the bucket of 40.125 ms");
        assertEquals(1000 / 10.3, o.get("fps").getAsDouble(), 0.05);
        assertEquals(10, o.get("dur").getAsLong(), "10.3 s rounded");
        assertEquals("{\"zoom\":2,\"menu\":1}", o.get("features").toString(), "in the order of first use");
        assertEquals(1, o.get("emotes").getAsInt());
        assertEquals(2, o.get("shots").getAsInt());
        assertEquals("[\"fps\",\"coords\",\"keystrokes\",\"bossbar\",\"sidebar\",\"actionbar\",\"title\"]",
                o.get("widgets").toString(), "the default-on HUD modules, the game's elements among them");
        assertFalse(Files.readString(file()).contains("\n"), "compact JSON");
    }

    @Test
    void framesCountOnlyInAnUnpausedWorld() {
        game.levelLoaded = false;
        SessionSummary.noteFrame(10_000_000L);
        game.levelLoaded = true;
        game.state.paused = true;
        SessionSummary.noteFrame(10_000_000L);
        assertEquals(0, SessionSummary.onePercentLow(), "in the menus and while paused nothing counts");
        game.state.paused = false;
        SessionSummary.noteFrame(700_000_000L);
        assertEquals(0, SessionSummary.onePercentLow(), "a 700 ms hitch does not count");
        SessionSummary.noteFrame(10_000_000L);
        assertEquals(1000 / 10.125, SessionSummary.onePercentLow(), 1e-9);
        assertFalse(SessionSummary.build().has("fps"));
    }

    @Test
    void theFileIsReplacedAndWrittenOnce() throws IOException {
        Files.writeString(file(), "{\"v\":1,\"old\":true}\n{\"v\":1}");
        SessionSummary.write(dir);
        SessionSummary.feature("freecam");
        SessionSummary.write(dir);
        JsonObject o = written();
        assertFalse(o.has("old"));
        assertEquals(0, o.getAsJsonObject("features").size(), "written once per run");
        assertFalse(Files.exists(dir.resolve(SessionSummary.FILE + ".tmp")));
    }

    @Test
    void aFailedWriteIsLoggedAndLosesOnlyTheSummary() throws IOException {
        Path blocked = dir.resolve("not-a-folder");
        Files.writeString(blocked, "x");
        SessionSummary.write(blocked);
        assertEquals(1, game.count("Ostrel: usage summary not written ("));
    }

    /**
     * The launcher's reading of the file: the keys it reads and the events it would record from them.
     * A file the launcher cannot use gives no perf event, no widgets or no counts.
     */
    public static Map<String, Object> launcherReads(String text) {
        Map<String, Object> events = new TreeMap<>();
        JsonElement root = JsonParser.parseString(text);
        assertTrue(root.isJsonObject());
        JsonObject o = root.getAsJsonObject();
        if (o.has("fps") && o.get("fps").isJsonPrimitive() && o.get("fps").getAsJsonPrimitive().isNumber()) {
            double fps = o.get("fps").getAsDouble();
            Double p1 = o.has("p1") && o.get("p1").getAsJsonPrimitive().isNumber() ? o.get("p1").getAsDouble() : null;
            Long dur = null;
            if (o.has("dur") && o.get("dur").getAsJsonPrimitive().isNumber()) {
                BigDecimal d = o.get("dur").getAsBigDecimal();
                if (d.stripTrailingZeros().scale() <= 0) {
                    dur = d.longValueExact();
                }
            }
            String tier = o.has("tier") ? o.get("tier").getAsString().toLowerCase() : null;
            assertTrue(List.of("low", "mid", "high", "ultra").contains(tier), "a tier the launcher knows: " + tier);
            events.put("perf.summary", List.of(fps, String.valueOf(p1), String.valueOf(dur), tier));
        }
        JsonArray widgets = o.has("widgets") && o.get("widgets").isJsonArray() ? o.getAsJsonArray("widgets")
                : new JsonArray();
        events.put("hud.summary", List.of(widgets.size(), integer(o, "emotes"), integer(o, "shots")));
        if (o.has("features") && o.get("features").isJsonObject()) {
            new TreeMap<>(o.getAsJsonObject("features").asMap()).forEach((id, v) -> {
                if (v.isJsonPrimitive() && v.getAsJsonPrimitive().isNumber() && v.getAsDouble() >= 1
                        && v.getAsDouble() == Math.rint(v.getAsDouble())) {
                    events.put("feature.use:" + id, 1);
                }
            });
        }
        return events;
    }

    static long integer(JsonObject o, String key) {
        if (!o.has(key) || !o.get(key).getAsJsonPrimitive().isNumber()) {
            return 0;
        }
        BigDecimal d = o.get(key).getAsBigDecimal();
        return d.stripTrailingZeros().scale() <= 0 ? d.longValueExact() : 0;
    }

    @Test
    void theLauncherReadsWhatTheModWrites() throws IOException {
        for (int i = 0; i < 1200; i++) {
            SessionSummary.count(16_000_000L);
        }
        SessionSummary.feature("hud_editor");
        SessionSummary.feature("stopwatch");
        SessionSummary.emote();
        SessionSummary.write(dir);
        String text = Files.readString(file(), StandardCharsets.UTF_8);
        Map<String, Object> events = launcherReads(text);
        assertNotNull(events.get("perf.summary"), "the frame figures are numbers the launcher reads: " + text);
        assertEquals(List.of(62.5, "62.0", "19", "high"), events.get("perf.summary"), "16 ms frames sit in the bucket of 16.125 ms");
        assertEquals(List.of(7, 1L, 0L), events.get("hud.summary"));
        assertTrue(events.containsKey("feature.use:hud_editor") && events.containsKey("feature.use:stopwatch"));
        FeaturesConfig.get().setEnabled("clock", true);
        assertEquals(8, SessionSummary.build().getAsJsonArray("widgets").size());
    }
}
