package dev.ostrel.client.video;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.modules.ModuleCatalogue;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.ScreenPort;
import dev.ostrel.client.platform.VideoPort;
import dev.ostrel.client.ui.GameSubScreens;
import dev.ostrel.client.ui.SlateHost;
import dev.ostrel.client.slate.Motion;
import dev.ostrel.testing.GameFixture;
import dev.ostrel.testing.Golden;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The video screen's Shaders section (pills, pack rows, the switch, the pack settings action) and the mip rebuild. */
class VideoShadersAndMipmapTest {
    static final int W = 1200;
    static final int H = 760;

    @TempDir
    Path dir;
    GameFixture game;
    final List<Optional<ScreenPort.GameScreen>> shown = new ArrayList<>(List.of(Optional.empty()));

    @BeforeEach
    void setUp() {
        game = new GameFixture(dir);
        FeaturesManager.init(Platform.get(), ModuleCatalogue.create());
        game.platform.with("screens", new ScreenPort() {
            public Optional<GameScreen> current() {
                return shown.get(0);
            }

            public void set(Optional<GameScreen> screen) {
                shown.set(0, screen);
            }
        });
        IrisCompat.forget();
    }

    @AfterEach
    void tearDown() {
        IrisCompat.forget();
        game.close();
    }

    static final class Loader extends VideoCatalogueTest.FakeShaders {
        int packSettings;
        int shadowSaves;

        @Override
        public void openPackSettings() {
            packSettings++;
        }

        @Override
        public void saveShadowDistance() {
            shadowSaves++;
        }
    }

    static final class Presets implements OstrelVideoScreen.Presets {
        final List<String> calls = new ArrayList<>();

        public List<VideoPresets> values() {
            return List.of(VideoPresets.values());
        }

        public VideoPresets stored() {
            return VideoPresets.BALANCED;
        }

        public String summary() {
            return "Test GPU";
        }

        public HardwareProbe.Tier tier() {
            return HardwareProbe.Tier.values()[1];
        }

        public void apply(VideoPresets p) {}

        public void markCustom() {
            calls.add("custom");
        }

        public void save() {
            calls.add("save");
        }
    }

    static void paint(OstrelVideoScreen v) {
        v.paint(Golden.render(W, H, g -> {}).createGraphics());
    }

    static List<String> ids(OstrelVideoScreen v) {
        return v.rows("Shaders").stream().map(VideoCatalogue.Row::id).toList();
    }

    /** Every tween at its end: the clock is started, then moved on by a second. */
    void settle() {
        Motion.tick();
        game.nanos += 1_000_000_000L;
        Motion.tick();
    }

    void click(OstrelVideoScreen v, float[] at) {
        assertNotNull(at);
        v.click(at[0], at[1]);
        paint(v);
    }

    static float[] centre(float[] r) {
        return new float[] {r[0] + r[2] / 2, r[1] + r[3] / 2};
    }

    @Test
    void theShadersSectionAnswersItsPillsPacksSwitchAndAction() throws Exception {
        Loader sh = new Loader();
        sh.packs = List.of("Photon.zip", "Noble_v2.ZIP");
        sh.current = "Noble_v2.ZIP";
        int[] folder = {0};
        int[] find = {0};
        Presets presets = new Presets();
        List<VideoCatalogue.Group> groups = VideoCatalogue.build(new VideoCatalogue.Sources(Platform.get().options(),
                false, 8, sh, null));
        OstrelVideoScreen v = new OstrelVideoScreen(groups, presets, new OstrelVideoScreen.Links(
                () -> VideoCatalogue.shaderRows(sh), () -> folder[0]++, () -> find[0]++, () -> {}), () -> {}, () -> {});
        v.layout(W, H, 2);
        paint(v);
        assertNull(v.folderPill(), "the pills belong to the Shaders section");
        v.choose("Shaders");
        paint(v);
        assertEquals(List.of("shaders", "pack:Photon.zip", "pack:Noble_v2.ZIP"), ids(v));
        click(v, centre(v.folderPill()));
        click(v, centre(v.findPill()));
        assertEquals(1, folder[0]);
        assertEquals(1, find[0]);
        assertEquals(List.of(), presets.calls, "the pills change no setting");

        click(v, v.switchPoint("shaders"));
        assertTrue(sh.on);
        assertEquals(List.of("shaders", "shadowDistance", "packSettings", "pack:Photon.zip", "pack:Noble_v2.ZIP"),
                ids(v), "the group is rebuilt after the switch");
        assertEquals(List.of("custom", "save"), presets.calls);
        settle();
        Golden.assertLooksLike("video-shaders", Golden.render(W, H, v::paint));

        presets.calls.clear();
        click(v, v.switchPoint("packSettings"));
        assertEquals(1, sh.packSettings);
        assertEquals(List.of(), presets.calls, "an action only runs its step");

        click(v, v.switchPoint("pack:Noble_v2.ZIP"));
        assertEquals(List.of(), presets.calls, "the selected pack again changes nothing");
        click(v, v.switchPoint("pack:Photon.zip"));
        assertEquals("Photon.zip", sh.current);
        assertEquals(List.of("custom", "save"), presets.calls);

        float[] well = v.well("shadowDistance");
        assertNotNull(well);
        v.press(well[0], well[1]);
        v.release(well[0], well[1]);
        assertEquals(1, sh.shadowSaves, "the shadow distance is kept when its drag ends");

        v.paste("shad");
        paint(v);
        assertNull(v.folderPill(), "no pills while searching");
        float[] field = v.searchRect();
        click(v, new float[] {field[0] + field[2] / 4, field[1] + field[3] / 2});
        assertEquals("shad", v.query(), "a click in the field is swallowed");
        click(v, centre(v.clearRect(field[0], field[1], field[2])));
        assertEquals("", v.query(), "the clear button empties the search");
        assertNotNull(v.folderPill(), "the section shows again with its pills");
        click(v, v.switchPoint("shaders"));
        assertEquals(List.of("shaders", "pack:Photon.zip", "pack:Noble_v2.ZIP"), ids(v), "off: both rows go");
    }

    @Test
    void withoutPacksTheSectionShowsTheSwitchAndTheNote() throws Exception {
        Loader sh = new Loader();
        OstrelVideoScreen v = new OstrelVideoScreen(VideoCatalogue.build(new VideoCatalogue.Sources(
                Platform.get().options(), false, 8, sh, null)), new Presets(), new OstrelVideoScreen.Links(
                () -> VideoCatalogue.shaderRows(sh), () -> {}, () -> {}, () -> {}), () -> {}, () -> {});
        v.layout(W, H, 2);
        v.choose("Shaders");
        assertEquals(List.of("shaders", "note"), ids(v));
        sh.packs = List.of("Fresh.zip");
        v.layout(W, H, 2);
        assertEquals(List.of("shaders", "pack:Fresh.zip"), ids(v), "every layout reads the packs again");
    }

    /** The game's video screen over a video port whose mip rebuild answers {@code works}, noting each level. */
    OstrelVideoScreen gameScreen(boolean works, List<Integer> rebuilds, boolean[] closed) {
        game.video = new VideoPort() {
            @Override
            public boolean updateMaxMipLevel(int level) {
                rebuilds.add(level);
                return works;
            }
        };
        SlateHost host = GameSubScreens.videoScreen(() -> closed[0] = true);
        OstrelVideoScreen v = (OstrelVideoScreen) host.screen();
        v.layout(W, H, 2);
        v.choose("Graphics");
        paint(v);
        v.scroll(W * 0.6, H * 0.6, -100);
        paint(v);
        return v;
    }

    @Test
    void theMipLevelIsRebuiltOnReleaseAndOnClosingOnlyWhenItChanged() {
        game.numbers.put("mipmapLevels", 2.0);
        // whether the game rebuilds, whether the slider is moved -> levels asked for after release, after closing
        Object[][] cases = {
            {true, true, List.of(4), List.of(4)},
            {false, true, List.of(4), List.of(4, 4)},
            {true, false, List.of(), List.of()},
        };
        for (Object[] c : cases) {
            game.numbers.put("mipmapLevels", 2.0);
            game.platform.log.clear();
            List<Integer> rebuilds = new ArrayList<>();
            boolean[] closed = {false};
            OstrelVideoScreen v = gameScreen((Boolean) c[0], rebuilds, closed);
            float[] well = v.well("mipmap");
            assertNotNull(well, "the mipmap slider is shown");
            float x = (Boolean) c[1] ? well[0] + well[2] : well[0] + well[2] / 2;
            v.press(x, well[1]);
            v.release(x, well[1]);
            String what = "rebuild " + c[0] + ", moved " + c[1];
            assertEquals(c[2], rebuilds, what + ": on release");
            v.escape();
            assertTrue(closed[0]);
            assertEquals(c[3], rebuilds, what + ": on closing");
            boolean warned = game.platform.log.stream().anyMatch(l -> l.contains(
                    "Ostrel video: mipmap rebuild unavailable \u2014 applies on restart (the game offers no rebuild)"));
            assertEquals(!(Boolean) c[0] && (Boolean) c[1], warned, what + ": " + game.platform.log);
        }
    }

    @Test
    void theGamesShaderPillsOpenTheFolderAndThePacksScreenThatComesBack() {
        game.mods.put("iris", "1.9.0");
        boolean[] closed = {false};
        SlateHost host = GameSubScreens.videoScreen(() -> closed[0] = true);
        shown.set(0, Optional.of(host));
        OstrelVideoScreen v = (OstrelVideoScreen) host.screen();
        v.layout(W, H, 2);
        v.choose("Shaders");
        paint(v);
        click(v, centre(v.folderPill()));
        assertEquals(List.of(game.gameDir.resolve("shaderpacks")), game.platform.openedFolders);

        game.platform.opensFolders = false;
        click(v, centre(v.folderPill()));
        assertTrue(game.platform.log.stream().anyMatch(l -> l.contains("Ostrel video: could not open")),
                game.platform.log.toString());

        click(v, centre(v.findPill()));
        SlateHost packs = (SlateHost) shown.get(0).orElseThrow();
        assertEquals(GameSubScreens.SHADERS_KIND, packs.kind());
        packs.resize(W, H, 2);
        packs.keyPressed(ScreenPort.KEY_ESCAPE, false, false);
        SlateHost back = (SlateHost) shown.get(0).orElseThrow();
        assertEquals(GameSubScreens.VIDEO_KIND, back.kind());
        assertSame(v, back.screen(), "the same video screen, still open");
        assertEquals(false, closed[0]);
    }
}
