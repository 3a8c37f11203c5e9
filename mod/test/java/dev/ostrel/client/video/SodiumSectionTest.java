package dev.ostrel.client.video;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.modules.ModuleCatalogue;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.ScreenPort;
import dev.ostrel.client.ui.GameSubScreens;
import dev.ostrel.client.ui.SlateHost;
import dev.ostrel.client.ui.VideoScreenHook;
import dev.ostrel.testing.GameFixture;
import dev.ostrel.testing.Golden;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import net.caffeinemc.mods.sodium.client.config.ConfigManager;
import net.caffeinemc.mods.sodium.client.gui.VideoSettingsScreen;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The renderer mod's section of the video screen, its options file and the takeover of its own screen. */
class SodiumSectionTest {
    static final int W = 1200;
    static final int H = 760;

    @TempDir
    Path dir;
    GameFixture game;
    Path config;
    Path file;
    final List<Optional<ScreenPort.GameScreen>> shown = new ArrayList<>(List.of(Optional.empty()));

    record Plain(String kind) implements ScreenPort.GameScreen {
        public String title() {
            return kind;
        }
    }

    @BeforeEach
    void setUp() throws IOException {
        game = new GameFixture(dir);
        FeaturesManager.init(Platform.get(), ModuleCatalogue.create());
        config = dir.resolve("config");
        Files.createDirectories(config);
        file = config.resolve(SodiumOptionsFile.FILE);
        game.platform.with("screens", new ScreenPort() {
            public Optional<GameScreen> current() {
                return shown.get(0);
            }

            public void set(Optional<GameScreen> screen) {
                shown.set(0, screen);
            }
        });
        ConfigManager.CONFIG = new ConfigManager.Config();
    }

    @AfterEach
    void tearDown() {
        ConfigManager.CONFIG = new ConfigManager.Config();
        game.close();
    }

    JsonObject saved() throws IOException {
        return JsonParser.parseString(Files.readString(file)).getAsJsonObject();
    }

    @Test
    void readsTheFilesValuesByTheirTypeAndFallsBackToTheDefault() throws IOException {
        Files.writeString(file, "{\"performance\":{\"use_entity_culling\":false,\"use_fog_occlusion\":\"false\","
                + "\"chunk_builder_threads\":3,\"quad_splitting_mode\":\"UNLIMITED\"},"
                + "\"quality\":{\"improved_fluid_shaping\":[true],\"pixel_filtering_mode\":7}}");
        SodiumOptions so = new SodiumOptions(new SodiumOptionsFile(config));
        // section, key, default, what the row reads
        String[][] cases = {
            {"performance", "use_entity_culling", "true", "false"},
            {"performance", "use_fog_occlusion", "true", "false"},
            {"performance", "use_block_face_culling", "true", "true"},
            {"performance", "chunk_builder_threads", "0", "3"},
            {"performance", "quad_splitting_mode", "SAFE", "UNLIMITED"},
            {"quality", "improved_fluid_shaping", "false", "false"},
            {"quality", "pixel_filtering_mode", "NEAREST", "7"},
            {"quality", "not_a_row", "x", "x"},
        };
        for (String[] c : cases) {
            assertEquals(c[3], so.read(c[0], c[1], c[2]), c[0] + "/" + c[1]);
        }
    }

    @Test
    void writesOnlyValuesOfTheKeysTypeAndKeepsEverythingElse() throws IOException {
        String before = "{\"performance\":{\"chunk_builder_threads\":2,\"future_key\":\"kept\"},"
                + "\"notifications\":{\"has_seen_donation_prompt\":true},\"extra\":[1,2]}";
        Files.writeString(file, before);
        SodiumOptions so = new SodiumOptions(new SodiumOptionsFile(config));
        // section, key, value, whether it is refused
        Object[][] refused = {
            {"performance", "use_entity_culling", "maybe"},
            {"performance", "use_entity_culling", "TRUE"},
            {"performance", "chunk_build_defer_mode", "SOMETIMES"},
            {"performance", "chunk_build_defer_mode", "always"},
            {"performance", "chunk_builder_threads", "2.5"},
            {"performance", "chunk_builder_threads", "-1"},
            {"performance", "chunk_builder_threads", "many"},
            {"performance", "future_key", "changed"},
            {"advanced", "use_persistent_mapping", "false"},
        };
        for (Object[] c : refused) {
            so.write((String) c[0], (String) c[1], (String) c[2]);
            so.writeDeferred((String) c[0], (String) c[1], (String) c[2]);
            so.flush();
            assertEquals(before, Files.readString(file), "refused: " + c[1] + "=" + c[2]);
        }

        so.write("performance", "use_entity_culling", "false");
        so.write("quality", "pixel_filtering_mode", "LINEAR");
        JsonObject now = saved();
        assertFalse(now.getAsJsonObject("performance").get("use_entity_culling").getAsBoolean(), "a JSON boolean");
        assertEquals("LINEAR", now.getAsJsonObject("quality").get("pixel_filtering_mode").getAsString());
        assertEquals("kept", now.getAsJsonObject("performance").get("future_key").getAsString());
        assertTrue(now.getAsJsonObject("notifications").get("has_seen_donation_prompt").getAsBoolean());
        assertEquals("[1,2]", now.get("extra").toString());

        so.writeDeferred("performance", "chunk_builder_threads", "4");
        assertEquals(2, saved().getAsJsonObject("performance").get("chunk_builder_threads").getAsInt(),
                "the threads wait for the flush");
        so.flush();
        assertEquals(4, saved().getAsJsonObject("performance").get("chunk_builder_threads").getAsInt());
        try (var names = Files.list(config)) {
            assertEquals(List.of(SodiumOptionsFile.FILE), names.map(p -> p.getFileName().toString()).toList(),
                    "written through a temporary file moved into place");
        }
    }

    OstrelVideoScreen videoScreen(Runnable close) {
        SlateHost host = GameSubScreens.videoScreen(close);
        return (OstrelVideoScreen) host.screen();
    }

    @Test
    void theSectionIsThereOnlyWithTheRendererAndAWritableFile() throws IOException {
        assertFalse(videoScreen(() -> {}).sections().contains("Sodium"), "without the renderer mod");
        game.mods.put("sodium", "0.9.1");
        assertTrue(videoScreen(() -> {}).sections().contains("Sodium"), "no file yet: made on the first change");
        assertFalse(Files.exists(file), "opening the screen writes nothing");
        Files.writeString(file, "[\"not an object\"]");
        assertFalse(videoScreen(() -> {}).sections().contains("Sodium"), "an unreadable file is left alone");
        assertEquals("[\"not an object\"]", Files.readString(file));
    }

    @Test
    void theThreadsSliderIsWrittenWhenTheDragEndsOrTheScreenCloses() throws IOException {
        game.mods.put("sodium", "0.9.1");
        Files.writeString(file, "{\"performance\":{\"chunk_builder_threads\":0}}");
        boolean[] closed = {false};
        OstrelVideoScreen v = videoScreen(() -> closed[0] = true);
        v.layout(W, H, 2);
        v.choose("Sodium");
        v.paint(Golden.render(W, H, g -> {}).createGraphics());
        v.scroll(W * 0.6, H * 0.6, -100);
        assertTrue(v.scrollOffset() > 0, "the threads row is the last one, below the fold");
        v.paint(Golden.render(W, H, g -> {}).createGraphics());
        float[] well = v.well("chunkThreads");
        assertNotNull(well);
        v.press(well[0] + well[2], well[1]);
        v.drag(well[0] + well[2], well[1], false);
        assertEquals(0, saved().getAsJsonObject("performance").get("chunk_builder_threads").getAsInt(),
                "held while dragging");
        v.release(well[0] + well[2], well[1]);
        int max = Math.max(1, HardwareProbe.get().cores());
        assertEquals(max, saved().getAsJsonObject("performance").get("chunk_builder_threads").getAsInt(),
                "the end of the well is the machine's thread count");

        v.press(well[0], well[1]);
        v.drag(well[0], well[1], false);
        v.escape();
        assertTrue(closed[0]);
        assertEquals(0, saved().getAsJsonObject("performance").get("chunk_builder_threads").getAsInt(),
                "closing writes what is still held");
    }

    @Test
    void sodiumsGroupImage() throws Exception {
        Files.writeString(file, "{\"performance\":{\"use_fog_occlusion\":false,\"quad_splitting_mode\":\"OFF\"}}");
        SodiumOptions so = new SodiumOptions(new SodiumOptionsFile(config));
        List<VideoCatalogue.Group> groups = VideoCatalogue.build(new VideoCatalogue.Sources(Platform.get().options(),
                false, 8, null, so));
        OstrelVideoScreen.Presets presets = new OstrelVideoScreen.Presets() {
            public List<VideoPresets> values() {
                return List.of(VideoPresets.values());
            }

            public VideoPresets stored() {
                return null;
            }

            public String summary() {
                return "Test GPU";
            }

            public HardwareProbe.Tier tier() {
                return HardwareProbe.Tier.values()[1];
            }

            public void apply(VideoPresets p) {}

            public void markCustom() {}

            public void save() {}
        };
        OstrelVideoScreen v = new OstrelVideoScreen(groups, presets, () -> {});
        v.layout(W, H, 2);
        v.choose("Sodium");
        Golden.assertLooksLike("video-sodium", Golden.render(W, H, v::paint));
    }

    /** The renderer's screen by its class name, with no field that could hold a screen. */
    static class BareRendererScreen implements ScreenPort.GameScreen {
        public String kind() {
            return "sodium.video";
        }

        public String title() {
            return "Video settings";
        }

        public String className() {
            return VideoScreenHook.SODIUM_SCREEN;
        }
    }

    /** The renderer's screen without "prevScreen": a text field first, then a field holding a screen. */
    static final class RendererScreenWithoutPrev extends BareRendererScreen {
        final String label = "not a screen";
        final ScreenPort.GameScreen parent;

        RendererScreenWithoutPrev(ScreenPort.GameScreen parent) {
            this.parent = parent;
        }
    }

    /** Shows what the hook makes of a screen; closes ours and returns where it went, or the screen kept. */
    String outcome(ScreenPort.GameScreen screen) {
        Optional<ScreenPort.GameScreen> out = VideoScreenHook.filter(Optional.of(screen));
        if (out.get() == screen) {
            return "kept";
        }
        assertEquals(GameSubScreens.VIDEO_KIND, out.get().kind());
        SlateHost host = (SlateHost) out.get();
        host.resize(W, H, 2);
        host.keyPressed(ScreenPort.KEY_ESCAPE, false, false);
        return "back to " + shown.get(0).map(ScreenPort.GameScreen::kind).orElse("game");
    }

    @Test
    void theRenderersScreenIsReplacedUnlessAnotherModOpenedItOnItsPage() {
        Plain options = new Plain("options");
        Object ownPage = "sodium page";
        Object otherPage = "other mod page";
        Object strayPage = "page nobody lists";
        ConfigManager.CONFIG.entries.add(new ConfigManager.ModOptions("sodium", List.of(ownPage)));
        ConfigManager.CONFIG.entries.add(new ConfigManager.ModOptions("distanthills", List.of(otherPage)));
        // the screen the player or a mod opened -> what the hook does
        Object[][] cases = {
            {new VideoSettingsScreen(options, null), "back to options"},
            {new VideoSettingsScreen(options, ownPage), "back to options"},
            {new VideoSettingsScreen(options, strayPage), "back to options"},
            {new VideoSettingsScreen(null, null), "back to game"},
            {new VideoSettingsScreen(options, otherPage), "kept"},
            {new RendererScreenWithoutPrev(options), "back to options"},
        };
        for (Object[] c : cases) {
            shown.set(0, Optional.empty());
            assertEquals(c[1], outcome((ScreenPort.GameScreen) c[0]), c[0].toString());
        }
        assertEquals(1, game.count("Ostrel video: leaving Sodium's screen to distanthills (opened on its page)"));

        ConfigManager.CONFIG = null;
        assertEquals("back to options", outcome(new VideoSettingsScreen(options, otherPage)),
                "a failing lookup counts as not opened on a foreign page");
        assertEquals("back to game", outcome(new RendererScreenWithoutPrev(null)));
        assertEquals(0, game.count("no return target"), "a screen field holding none still is the target");
        assertEquals("back to game", outcome(new BareRendererScreen()));
        assertEquals(1, game.count("Ostrel video: no return target on " + VideoScreenHook.SODIUM_SCREEN
                + " \u2014 closing to game"));
        assertEquals("kept", outcome(new Plain("sodium.video")), "other screens pass by their class name");
    }
}
