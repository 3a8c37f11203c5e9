package dev.ostrel.client.ui;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.features.Module;
import dev.ostrel.client.modules.ModuleCatalogue;
import dev.ostrel.client.packs.Browse;
import dev.ostrel.client.packs.ModrinthBrowse;
import dev.ostrel.client.packs.PackHub;
import dev.ostrel.client.packs.ShaderBrowse;
import dev.ostrel.client.packs.GamePacks;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.share.ProfileShare;
import dev.ostrel.client.ui.editor.HudEditorModel;
import dev.ostrel.client.ui.editor.HudEditorScreen;
import dev.ostrel.client.video.HardwareProbe;
import dev.ostrel.client.video.OstrelVideoScreen;
import dev.ostrel.client.video.VideoCatalogue;
import dev.ostrel.client.video.VideoPresets;
import dev.ostrel.testing.FakePacks;
import dev.ostrel.testing.GameFixture;
import dev.ostrel.testing.Golden;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.function.Consumer;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The drawn screens: a smoke reference image of each, and the main screen's navigation rules. */
class ScreensTest {
    static final int W = 1200;
    static final int H = 760;

    @TempDir
    Path dir;
    GameFixture game;
    FeaturesManager modules;
    final List<String> calls = new ArrayList<>();
    final Map<String, List<WardrobeModel.Piece>> pieces = new java.util.HashMap<>();
    final Map<String, String> worn = new java.util.HashMap<>();
    final Map<String, String> options = new java.util.HashMap<>();
    boolean player = true;
    /** What the game was asked to draw over the layer: "face x,y size" and every avatar view. */
    final List<Object> drawn = new ArrayList<>();
    int[] skin = dev.ostrel.standin.game.StandinAvatars.defaultSkin();

    @BeforeEach
    void setUp() {
        game = new GameFixture(dir);
        modules = FeaturesManager.init(Platform.get(), ModuleCatalogue.create());
        dev.ostrel.client.slate.Motion.reset();
        dev.ostrel.client.slate.Motion.tick();
    }

    /** Paints once (so changed controls aim their tweens), then lets the game's clock run {@code millis}. */
    void advance(OstrelScreen s, long millis) {
        s.paint(Golden.render(W, H, g -> {}).createGraphics());
        game.nanos += millis * 1_000_000L;
        dev.ostrel.client.slate.Motion.tick();
    }

    @AfterEach
    void tearDown() {
        game.close();
    }

    WardrobeModel.Wardrobe wardrobe() {
        return new WardrobeModel.Wardrobe() {
            public List<WardrobeModel.Piece> listed(String slot) {
                return pieces.getOrDefault(slot, List.of());
            }

            public Optional<String> equipped(String slot) {
                return Optional.ofNullable(worn.get(slot));
            }

            public void setEquipped(String slot, String id) {
                worn.put(slot, id);
            }

            public int wornCount() {
                return worn.size();
            }

            public String ownOption(String id, String key) {
                return options.getOrDefault(id + ":" + key, "");
            }

            public void setOwnOption(String id, String key, String value) {
                options.put(id + ":" + key, value);
            }

            public void refreshOptions(String id) {
                calls.add("refresh " + id);
            }

            public List<WardrobeModel.PieceOption> options(String id) {
                return id.equals("halo_ring") ? List.of(new WardrobeModel.PieceOption("spin", "Spin", "BOOL", 0, 1, 1),
                        new WardrobeModel.PieceOption("speed", "Speed", "FLOAT", 0, 2, 1),
                        new WardrobeModel.PieceOption("tint", "Tint", "COLOR", 0, 0xFFFFFF, 0x336699)) : List.of();
            }

            public void fetchPack(String id) {}

            public String exportFit() {
                return "";
            }

            public int applyFit(String text) {
                return -1;
            }

            public boolean fitEmpty(int index) {
                return true;
            }

            public void saveFit(int index) {}

            public int applySavedFit(int index) {
                return 0;
            }

            public int wearBundle(String title) {
                calls.add("wear " + title);
                return 2;
            }

            public List<String> bundles() {
                return List.of("Royal");
            }

            public String bundleOf(String id) {
                return id.equals("halo_ring") ? "Royal" : "";
            }

            public void setPreview(int previewId, Map<String, String> loadout) {
                calls.add("preview " + previewId + " " + new java.util.TreeMap<>(loadout));
            }

            public void previewTicking(boolean on) {
                calls.add("preview ticking " + on);
            }
        };
    }

    OstrelScreen.Host host() {
        List<Module> all = modules.all();
        ModuleListModel list = new ModuleListModel(FeaturesConfig::get, () -> all, modules::setEnabled,
                id -> id.equals("freecam"), id -> false, new ProfileShare(FeaturesConfig::get, () -> all, null, null),
                t -> {}, Optional::empty);
        WardrobeModel.Wardrobe w = wardrobe();
        WardrobeModel.EmoteList emotes = new WardrobeModel.EmoteList() {
            public List<WardrobeModel.ListedEmote> category(String category) {
                return category.equals("dance")
                        ? List.of(new WardrobeModel.ListedEmote("floss", "Floss", true, ""),
                                new WardrobeModel.ListedEmote("moonwalk", "Moonwalk", false, "1.5"))
                        : List.of(new WardrobeModel.ListedEmote("wave", "Wave", true, ""));
            }

            public boolean onWheel(String id) {
                return id.equals("floss");
            }

            public void setOnWheel(String id, boolean on) {
                calls.add("wheel " + id + " " + on);
            }

            public void play(String id) {
                calls.add("play " + id);
            }

            public void setPreview(int previewId, String id) {
                calls.add("emote preview " + previewId + " " + id);
            }

            public void clearPreviews() {
                calls.add("clear emote previews");
            }
        };
        WardrobeModel model = new WardrobeModel(w, emotes, t -> {}, Optional::empty);
        return new OstrelScreen.Host() {
            public ModuleListModel modules() {
                return list;
            }

            public List<Module> allModules() {
                return all;
            }

            public WardrobeModel wardrobe() {
                return model;
            }

            public WardrobeModel.Wardrobe pieces() {
                return w;
            }

            public WardrobeModel.EmoteList emotes() {
                return emotes;
            }

            public Optional<String> playerName() {
                return player ? Optional.of("Steve") : Optional.empty();
            }

            public long nowMs() {
                return game.millis;
            }

            public void openHudEditor(OstrelScreen parent) {
                calls.add("hud editor");
            }

            public void openPacks(OstrelScreen.Spot back) {
                calls.add("packs " + back);
            }

            public void openVideo(OstrelScreen.Spot back) {
                calls.add("video " + back);
            }

            public void backToEditor(Object spot) {
                calls.add("editor " + spot);
            }

            public void close() {
                calls.add("close");
            }
        };
    }

    static java.awt.image.BufferedImage draw(Consumer<java.awt.Graphics2D> painter) {
        return Golden.render(W, H, painter);
    }

    /** A game whose screen port draws the stand-in's avatar and face with {@link #skin}, noting each request. */
    void avatarGame() {
        game.platform.with("screens", new dev.ostrel.client.platform.ScreenPort() {
            public Optional<GameScreen> current() {
                return Optional.empty();
            }

            public void set(Optional<GameScreen> screen) {}

            public boolean drawAvatar(dev.ostrel.client.platform.RenderSubmission.Canvas canvas, AvatarView view) {
                drawn.add(view);
                return dev.ostrel.standin.game.StandinAvatars.drawAvatar(canvas, skin, view);
            }

            public boolean drawFace(dev.ostrel.client.platform.RenderSubmission.Canvas canvas, int x, int y,
                                    int size) {
                drawn.add("face " + x + "," + y + " " + size);
                return dev.ostrel.standin.game.StandinAvatars.drawFace(canvas, skin, x, y, size);
            }
        });
    }

    /** The screen's layer with what the game draws over it: the face and the preview avatars. */
    java.awt.image.BufferedImage withAvatars(OstrelScreen s) {
        avatarGame();
        java.awt.image.BufferedImage img = draw(s::paint);
        s.overlay(new dev.ostrel.testing.ImageCanvas(img, 2), 2);
        return img;
    }

    void wardrobeFixture() {
        pieces.put("head", List.of(new WardrobeModel.Piece("halo_ring", "head", false, "", true),
                new WardrobeModel.Piece("fox_ears", "head", true, "2.0", false),
                new WardrobeModel.Piece("star_pin", "head", false, "", true, "right", true)));
        pieces.put("back", List.of(new WardrobeModel.Piece("ember_wings", "back", false, "", true)));
        worn.put("head", "halo_ring");
    }

    @Test
    void mainScreenImages() throws Exception {
        OstrelScreen mods = OstrelScreen.mods(host());
        mods.layout(W, H, 2);
        Golden.assertLooksLike("main-mods", draw(mods::paint));
        wardrobeFixture();
        OstrelScreen wardrobe = OstrelScreen.cosmetics(host(), "head");
        wardrobe.layout(W, H, 2);
        Golden.assertLooksLike("main-wardrobe", withAvatars(wardrobe));
    }

    @Test
    void sidebarAndSectionsFollowTheListedCosmetics() {
        OstrelScreen bare = OstrelScreen.cosmetics(host(), "head");
        bare.layout(W, H, 2);
        assertEquals(OstrelScreen.Section.MODS, bare.section(), "no cosmetics: the wardrobe falls back to Mods");
        assertEquals(List.of("HUD widgets", "Gameplay", "Dances", "Gestures", "Resource packs", "Video & shaders"),
                bare.sidebarLabels());
        wardrobeFixture();
        OstrelScreen s = OstrelScreen.cosmetics(host(), "feet");
        s.layout(W, H, 2);
        assertEquals(OstrelScreen.Section.COSMETICS, s.section());
        assertEquals("head", s.slot(), "an empty slot gives way to the first listed one");
        assertEquals(List.of("head", "back"), s.slotOrder());
        assertTrue(s.sidebarLabels().containsAll(List.of("Head", "Back")));
    }

    @Test
    void navigationSearchAndKeys() {
        OstrelScreen s = OstrelScreen.mods(host());
        s.layout(W, H, 2);
        OstrelScreen.Spot before = s.spot();
        s.choose("HUD widgets");
        assertEquals(before, s.spot(), "choosing the active item again does nothing");
        s.backspace(false);
        assertEquals("", s.query(), "backspace on an empty query does nothing");
        s.charTyped('z');
        s.charTyped('\u00a7');
        s.paste("oo\u007fm\n");
        assertEquals("zoom", s.query());
        s.choose("HUD widgets");
        assertEquals("", s.query(), "choosing the active item while searching clears the search");
        s.charTyped('f');
        s.escape();
        assertEquals("", s.query(), "Esc with a query clears it");
        assertFalse(s.closed());
        s.choose("Gameplay");
        s.charTyped('x');
        s.choose("Video & shaders");
        OstrelScreen.Spot spot = s.spot();
        assertEquals("video " + spot, calls.get(calls.size() - 1));
        OstrelScreen back = OstrelScreen.at(host(), spot);
        assertEquals(spot, back.spot(), "coming back restores section, category and query");
        s.menuKey();
        assertTrue(s.closed());
        assertEquals("close", calls.get(calls.size() - 1));
        OstrelScreen fromEditor = OstrelScreen.widgetSettings(host(), modules.byId("zoom").orElseThrow(), "spot-1");
        assertEquals(Module.Category.GAMEPLAY, fromEditor.category());
        fromEditor.escape();
        assertEquals("editor spot-1", calls.get(calls.size() - 1), "Esc goes back to the HUD editor");
    }

    /** Installs a screen stack of one place; the list's only element is what shows. */
    List<Optional<dev.ostrel.client.platform.ScreenPort.GameScreen>> screensPort() {
        List<Optional<dev.ostrel.client.platform.ScreenPort.GameScreen>> current = new ArrayList<>(
                List.of(Optional.empty()));
        game.platform.with("screens", new dev.ostrel.client.platform.ScreenPort() {
            public Optional<GameScreen> current() {
                return current.get(0);
            }

            public void set(Optional<GameScreen> screen) {
                current.set(0, screen);
            }
        });
        return current;
    }

    void clickAt(OstrelScreen s, String key) {
        s.paint(Golden.render(W, H, g -> {}).createGraphics());
        float[] c = s.centreOf(key);
        org.junit.jupiter.api.Assertions.assertNotNull(c, key);
        s.click(c[0], c[1]);
    }

    @Test
    void listRowsActOnTheirModels() throws Exception {
        OstrelScreen s = OstrelScreen.mods(host());
        s.layout(W, H, 2);
        assertFalse(FeaturesConfig.get().enabled("ping"));
        clickAt(s, "module:ping");
        assertTrue(FeaturesConfig.get().enabled("ping"), "a row click switches its module");
        s.choose("Gameplay");
        boolean before = FeaturesConfig.get().enabled("freecam");
        clickAt(s, "module:freecam");
        assertEquals(before, FeaturesConfig.get().enabled("freecam"), "a server-locked module stays as it is");

        wardrobeFixture();
        OstrelScreen w = OstrelScreen.cosmetics(host(), "head");
        w.layout(W, H, 2);
        clickAt(w, "row:halo_ring");
        assertEquals(null, worn.get("head"), "clicking the worn piece takes it off");
        clickAt(w, "row:fox_ears");
        assertEquals(Optional.of("Coming with 2.0"), w.status());
        game.millis += OstrelScreen.STATUS_MS;
        assertEquals(Optional.empty(), w.status(), "the toast goes after 3.5 s");

        OstrelScreen e = OstrelScreen.emotes(host());
        e.layout(W, H, 2);
        Golden.assertLooksLike("main-emotes", withAvatars(e));
        clickAt(e, "chip:floss");
        assertEquals("wheel floss false", calls.get(calls.size() - 1));
        clickAt(e, "row:moonwalk");
        assertEquals(Optional.of("Coming with 1.5"), e.status());
        assertFalse(e.closed());
        clickAt(e, "row:floss");
        assertEquals(List.of("play floss", "close"), calls.subList(calls.size() - 2, calls.size()));
    }

    @Test
    void optionPanelsOpenFromTheChevronAndTheirControlsStoreValues() throws Exception {
        OstrelScreen s = OstrelScreen.mods(host());
        s.layout(W, H, 2);
        Module m = modules.all().stream().filter(x -> x.category() == Module.Category.HUD)
                .filter(x -> x.optionList().stream().anyMatch(o -> o.kind() == dev.ostrel.client.features.ModuleOption.Kind.BOOL))
                .findFirst().orElseThrow();
        var bool = m.optionList().stream().filter(o -> o.kind() == dev.ostrel.client.features.ModuleOption.Kind.BOOL)
                .findFirst().orElseThrow();
        clickAt(s, "chevron:" + m.id());
        advance(s, 100);
        s.paint(Golden.render(W, H, g -> {}).createGraphics());
        assertEquals(null, s.centreOf("opt:" + m.id() + ":" + bool.key()),
                "half way open, the panel's controls do not react yet");
        advance(s, 100);
        String before = FeaturesConfig.get().option(m, bool.key());
        clickAt(s, "opt:" + m.id() + ":" + bool.key());
        assertEquals("true".equalsIgnoreCase(before) ? "false" : "true", FeaturesConfig.get().option(m, bool.key()));
        Golden.assertLooksLike("main-panel", draw(s::paint));
        clickAt(s, "chevron:" + m.id());
        advance(s, 200);
        s.paint(Golden.render(W, H, g -> {}).createGraphics());
        assertEquals(null, s.centreOf("opt:" + m.id() + ":" + bool.key()), "unpinned, the panel closes");

        s.choose("Gameplay");
        Module sl = modules.all().stream().filter(x -> x.category() == Module.Category.GAMEPLAY)
                .filter(x -> x.optionList().stream().anyMatch(o -> o.kind() == dev.ostrel.client.features.ModuleOption.Kind.SLIDER))
                .findFirst().orElseThrow();
        var slider = sl.optionList().stream().filter(o -> o.kind() == dev.ostrel.client.features.ModuleOption.Kind.SLIDER)
                .findFirst().orElseThrow();
        clickAt(s, "chevron:" + sl.id());
        advance(s, 200);
        s.scroll(0, 0, -100);
        float down = s.scrollOffset();
        s.scroll(0, 0, 1);
        assertEquals(Math.max(0, down - 40 * s.scale()), s.scrollOffset(), 0.01, "40 dp a notch, clamped");
        s.scroll(0, 0, 100);
        assertEquals(0, s.scrollOffset());
        s.paint(Golden.render(W, H, g -> {}).createGraphics());
        float[] track = s.sliderTrack(sl.id(), slider.key());
        org.junit.jupiter.api.Assertions.assertNotNull(track);
        s.press(track[0] + track[2] / 2, track[1]);
        s.drag(track[0] + track[2] + 50, track[1]);
        s.scroll(0, 0, -3);
        assertEquals(0, s.scrollOffset(), "the wheel does nothing while a slider is dragged");
        s.release(track[0] + track[2] + 50, track[1]);
        assertEquals(slider.store(slider.snap(slider.max())), FeaturesConfig.get().option(sl, slider.key()),
                "past the end of the track is the maximum");
    }

    @Test
    void theWardrobesFitAndSetChipsSpeakThroughTheToast() {
        wardrobeFixture();
        OstrelScreen w = OstrelScreen.cosmetics(host(), "head");
        w.layout(W, H, 2);
        clickAt(w, "fit:2");
        assertEquals(Optional.of("Fit 2 is empty \u2014 hit Save, then pick it"), w.status());
        clickAt(w, "chip:Save");
        assertEquals(Optional.of("Pick a slot to save this fit into"), w.status());
        clickAt(w, "fit:2");
        assertEquals(Optional.of("Saved as fit 2"), w.status());
        clickAt(w, "set:Royal");
        assertEquals(Optional.of("Royal set on (2 pieces)"), w.status());
        assertEquals("wear Royal", calls.get(calls.size() - 1));
        clickAt(w, "chip:Paste fit");
        assertEquals(Optional.of("Clipboard has no Ostrel fit code"), w.status());
    }

    @Test
    void aSearchAlsoOffersMatchingCosmeticsAndEmotes() throws Exception {
        wardrobeFixture();
        OstrelScreen s = OstrelScreen.mods(host());
        s.layout(W, H, 2);
        s.paste("o");
        assertEquals(List.of("Halo Ring", "Fox Ears", "Floss", "Moonwalk"),
                s.jumpHits().stream().map(OstrelScreen.Jump::label).toList());
        Golden.assertLooksLike("main-search", draw(s::paint));
        clickAt(s, "jump:Fox Ears");
        assertEquals(OstrelScreen.Section.COSMETICS, s.section());
        assertEquals("head", s.slot());
        assertEquals("", s.query(), "a jump ends the search");
    }

    @Test
    void aWornPiecesOptionPanelStoresSwitchesSlidersAndColourChannels() {
        wardrobeFixture();
        OstrelScreen w = OstrelScreen.cosmetics(host(), "head");
        w.layout(W, H, 2);
        clickAt(w, "popt:halo_ring:spin");
        assertEquals("0", options.get("halo_ring:spin"), "the default is on, so the first click stores 0");
        assertEquals("refresh halo_ring", calls.get(calls.size() - 1));
        float[] speed = w.sliderTrack("halo_ring:speed");
        w.press(speed[0] + speed[2], speed[1]);
        w.release(speed[0] + speed[2], speed[1]);
        assertEquals("2.00", options.get("halo_ring:speed"));
        float[] green = w.sliderTrack("halo_ring:tint:1");
        w.press(green[0] - 4, green[1]);
        w.release(green[0] - 4, green[1]);
        assertEquals(Integer.toString(0x330099), options.get("halo_ring:tint"), "only the green byte changes");
        worn.remove("head");
        w.paint(Golden.render(W, H, g -> {}).createGraphics());
        assertEquals(null, w.sliderTrack("halo_ring:speed"), "a piece that is not worn shows no panel");
    }

    @Test
    void theSideAndReactChipsOfARowStoreThePiecesOptions() {
        wardrobeFixture();
        OstrelScreen w = OstrelScreen.cosmetics(host(), "head");
        w.layout(W, H, 2);
        w.paint(Golden.render(W, H, g -> {}).createGraphics());
        assertEquals(null, w.centreOf("side:halo_ring:left"), "a piece without sides has no L/R");
        assertEquals(null, w.centreOf("react:halo_ring"));
        float[] l = w.centreOf("side:star_pin:left");
        float[] r = w.centreOf("side:star_pin:right");
        float[] react = w.centreOf("react:star_pin");
        assertTrue(react[0] < l[0] && l[0] < r[0], "React, then L and R, left of the toggle");
        assertEquals(l[1], r[1], 0.01);
        clickAt(w, "side:star_pin:left");
        assertEquals("left", options.get("star_pin:side"));
        assertEquals("halo_ring", worn.get("head"), "a chip click does not equip or take off");
        clickAt(w, "react:star_pin");
        assertEquals("off", options.get("star_pin:reactive"));
        clickAt(w, "react:star_pin");
        assertEquals("on", options.get("star_pin:reactive"));
        clickAt(w, "side:star_pin:right");
        assertEquals("right", options.get("star_pin:side"));
    }

    static dev.ostrel.client.platform.ScreenPort.AvatarView view(List<Object> drawn, int id) {
        return drawn.stream().filter(o -> o instanceof dev.ostrel.client.platform.ScreenPort.AvatarView v
                && v.previewId() == id).map(o -> (dev.ostrel.client.platform.ScreenPort.AvatarView) o).findFirst()
                .orElseThrow(() -> new AssertionError("no avatar drawn for " + id + ": " + drawn));
    }

    @Test
    void wardrobeTilesAskForThePlayerWearingJustTheirPiece() {
        wardrobeFixture();
        OstrelScreen w = OstrelScreen.cosmetics(host(), "head");
        w.layout(W, H, 2);
        assertTrue(calls.contains("preview ticking true"));
        withAvatars(w);
        // row preview id -> the loadout it was registered with and asks the game to draw
        Object[][] rows = {{-1_000_001, "halo_ring"}, {-1_000_002, "fox_ears"}, {-1_000_003, "star_pin"}};
        for (int i = 0; i < rows.length; i++) {
            int id = (Integer) rows[i][0];
            var v = view(drawn, id);
            assertEquals(Map.of("head", rows[i][1]), v.loadout(), "row " + id);
            assertTrue(calls.contains("preview " + id + " {head=" + rows[i][1] + "}"), "registered: " + id);
            assertEquals(25 + 40 * i, v.bodyYaw(), 1e-4, "neighbouring rows stand 40 degrees apart");
            assertEquals(8, v.cameraTilt(), 1e-4);
            assertEquals(1.42f, v.targetY(), 1e-4, "a head piece is framed on the head");
            assertEquals(0.72f * (v.y1() - v.y0()), v.size(), 1e-3);
            assertEquals(v.x1() - v.x0(), v.y1() - v.y0(), "a square tile");
        }
        var stage = view(drawn, 0);
        assertEquals(Map.of("head", "halo_ring"), stage.loadout(), "the large preview wears what is worn");
        assertEquals(200, stage.bodyYaw(), 1e-4);
        assertTrue(stage.x1() - stage.x0() > 3 * (view(drawn, -1_000_001).x1() - view(drawn, -1_000_001).x0()));

        int registrations = calls.size();
        w.paint(Golden.render(W, H, g -> {}).createGraphics());
        assertEquals(registrations, calls.size(), "a repaint registers nothing that did not change");
        for (int t = 0; t < 5; t++) {
            w.tick();
        }
        assertEquals(25 + 5 * 1.8f, w.previews().stream().filter(v -> v.previewId() == -1_000_001).findFirst()
                .orElseThrow().bodyYaw(), 1e-3, "rows spin 1.8 degrees a tick");
        w.removed();
        assertEquals(List.of("preview ticking false", "clear emote previews"),
                calls.subList(calls.size() - 2, calls.size()));
    }

    @Test
    void theLargePreviewTurnsWithTheDragAndThenByItself() {
        wardrobeFixture();
        OstrelScreen w = OstrelScreen.cosmetics(host(), "head");
        w.layout(W, H, 2);
        w.paint(Golden.render(W, H, g -> {}).createGraphics());
        var stage = w.previews().stream().filter(v -> v.previewId() == 0).findFirst().orElseThrow();
        float cx = (stage.x0() + stage.x1()) / 2f * 2;
        float cy = (stage.y0() + stage.y1()) / 2f * 2;
        w.press(cx, cy);
        w.drag(cx + 20, cy);
        w.release(cx + 20, cy);
        assertEquals(200 - 2.2f * 10, w.stageYaw(), 1e-3, "20 framebuffer pixels right at GUI scale 2");
        assertEquals(Optional.of("halo_ring"), Optional.ofNullable(worn.get("head")), "a drag is no click");
        for (int t = 0; t < 40; t++) {
            w.tick();
        }
        assertEquals(178, w.stageYaw(), 1e-3, "it waits 40 ticks after a drag");
        w.tick();
        assertEquals(179.1f, w.stageYaw(), 1e-3, "then turns 1.1 degrees a tick");
    }

    @Test
    void theTitleBarShowsTheSkinsFaceWithItsHatLayer() {
        skin = new int[64 * 64];
        for (int j = 0; j < 8; j++) {
            for (int i = 0; i < 8; i++) {
                skin[(8 + j) * 64 + 8 + i] = 0xFF000000 | (20 + i * 28) << 16 | (20 + j * 28) << 8 | 0x55;
            }
            skin[8 * 64 + 40 + j] = 0xFFEE1122;
        }
        OstrelScreen s = OstrelScreen.mods(host());
        s.layout(W, H, 2);
        java.awt.image.BufferedImage img = withAvatars(s);
        int[] f = s.faceSquare();
        assertTrue(drawn.contains("face " + f[0] + "," + f[1] + " " + f[2]));
        assertTrue(f[2] >= 4);
        for (int j = 0; j < 8; j++) {
            for (int i = 0; i < 8; i++) {
                int x0 = f[0] + i * f[2] / 8;
                int y0 = f[1] + j * f[2] / 8;
                if ((i + 1) * f[2] / 8 == i * f[2] / 8 || (j + 1) * f[2] / 8 == j * f[2] / 8) {
                    continue;
                }
                int expected = j == 0 ? 0xFFEE1122 : skin[(8 + j) * 64 + 8 + i];
                assertEquals(Integer.toHexString(expected), Integer.toHexString(img.getRGB(x0 * 2, y0 * 2)),
                        "face pixel " + i + "," + j + (j == 0 ? " under the hat layer" : ""));
            }
        }

        player = false;
        drawn.clear();
        OstrelScreen nobody = OstrelScreen.cosmetics(host(), "head");
        nobody.layout(W, H, 2);
        withAvatars(nobody);
        assertEquals(List.of(), drawn, "without a player neither face nor previews");
    }

    @Test
    void emoteRowsAndTheStagePlayTheirEmoteOnTheOwnLoadout() {
        worn.put("back", "ember_wings");
        OstrelScreen e = OstrelScreen.emotes(host());
        e.layout(W, H, 2);
        withAvatars(e);
        // preview id -> emote
        Object[][] cases = {{-1_000_201, "floss"}, {-1_000_202, "moonwalk"}, {-1_000_300, "floss"}};
        for (Object[] c : cases) {
            var v = view(drawn, (Integer) c[0]);
            assertEquals(c[1], v.emote(), "preview " + c[0]);
            assertEquals(Map.of("back", "ember_wings"), v.loadout());
            assertTrue(calls.contains("emote preview " + c[0] + " " + c[1]), "registered " + c[0]);
        }
        assertEquals(197, view(drawn, -1_000_202).bodyYaw(), 1e-4, "emote rows do not spin");
        float[] moon = e.centreOf("row:moonwalk");
        e.pointer(moon[0], moon[1]);
        drawn.clear();
        withAvatars(e);
        assertEquals("moonwalk", view(drawn, -1_000_300).emote(), "hovering a row puts its emote on the stage");
        e.choose("Gestures");
        drawn.clear();
        withAvatars(e);
        assertEquals("wave", view(drawn, -1_000_300).emote(), "another category starts on its first emote");
    }

    @Test
    void aWidgetRowDraggedOutOfTheWindowIsPlaced() {
        OstrelScreen s = OstrelScreen.mods(host());
        s.layout(W, H, 2);
        s.paint(Golden.render(W, H, g -> {}).createGraphics());
        float[] c = s.centreOf("module:ping");
        s.press(c[0], c[1]);
        s.drag(c[0] + 2, c[1] + 2);
        assertEquals(null, s.ghost(), "under 6 dp it is still a click");
        s.drag(W - 20, H - 10);
        assertTrue(s.ghost() != null);
        s.release(W - 20, H - 10);
        var p = FeaturesConfig.get().placement((dev.ostrel.client.features.HudModule) modules.byId("ping")
                .orElseThrow());
        assertEquals("bottom-right", p.anchor.key());
        assertTrue(FeaturesConfig.get().enabled("ping"), "a placed widget is switched on");
        assertTrue(s.status().orElse("").startsWith("Ping placed"), s.status().toString());

        s.press(c[0], c[1]);
        s.drag(c[0] + 40, c[1]);
        s.release(c[0] + 40, c[1]);
        assertEquals("bottom-right", FeaturesConfig.get().placement((dev.ostrel.client.features.HudModule) modules
                .byId("ping").orElseThrow()).anchor.key(), "a drop over the window does nothing");
    }

    @Test
    void aShortWindowShrinksTheSidebarButNotBelowItsFloor() {
        OstrelScreen s = OstrelScreen.mods(host());
        s.layout(1920, 1080, 2);
        assertEquals(1, s.sidebarScale());
        wardrobeFixture();
        pieces.put("feet", List.of(new WardrobeModel.Piece("boots", "feet", false, "", true)));
        pieces.put("waist", List.of(new WardrobeModel.Piece("belt", "waist", false, "", true)));
        pieces.put("companion", List.of(new WardrobeModel.Piece("fox", "companion", false, "", true)));
        OstrelScreen tall = OstrelScreen.mods(host());
        tall.layout(1280, 500, 1);
        assertTrue(tall.sidebarScale() < 1 && tall.sidebarScale() >= 0.72f, "k = " + tall.sidebarScale());
    }

    @Test
    void hudEditorImage() throws Exception {
        HudEditorModel model = new HudEditorModel(FeaturesConfig::get, modules::hudModules, modules::setEnabled,
                () -> game.millis);
        HudEditorScreen editor = new HudEditorScreen(model, FeaturesConfig::get, modules::hudModules, t -> {},
                () -> "");
        editor.layout(W, H, 2);
        editor.select("fps");
        Golden.assertLooksLike("hud-editor", draw(editor::paint));
    }

    @Test
    void hudEditorDragsSnapScalesResetsAndRemoves() {
        HudEditorModel model = new HudEditorModel(FeaturesConfig::get, modules::hudModules, modules::setEnabled,
                () -> game.millis);
        HudEditorScreen editor = new HudEditorScreen(model, FeaturesConfig::get, modules::hudModules, t -> {},
                () -> "");
        editor.layout(W, H, 2);
        var fps = (dev.ostrel.client.features.HudModule) modules.byId("fps").orElseThrow();
        float[] r = editor.rect(fps);
        float cx = r[0] + r[2] / 2;
        float cy = r[1] + r[3] / 2;
        editor.press(cx, cy, game.millis);
        float towardsCentre = (W - r[2]) / 2 - r[0] + 4;
        editor.drag(cx + towardsCentre, cy + 200, false);
        assertTrue(editor.guides().stream().anyMatch(l -> l[0] == W / 2f && l[2] == W / 2f),
                "within 6 dp of the centre line it snaps and shows a vertical guide");
        assertEquals((W - r[2]) / 2, editor.rect(fps)[0], 0.01);
        editor.drag(cx + towardsCentre, cy + 200, true);
        assertEquals((W - r[2]) / 2 + 4, editor.rect(fps)[0], 0.01, "free placement with shift held");
        editor.release();
        assertEquals((W - r[2]) / 2 + 4, editor.rect(fps)[0], 0.5, "the release stores it");

        float[] moved = editor.rect(fps);
        float mx = moved[0] + moved[2] / 2;
        float my = moved[1] + moved[3] / 2;
        float scale = FeaturesConfig.get().placement(fps).scale;
        editor.scroll(mx, my, 2);
        assertEquals(Math.min(3, scale + 0.1f), FeaturesConfig.get().placement(fps).scale, 1e-4);
        float[] bigger = editor.rect(fps);
        editor.press(bigger[0] + 2, bigger[1] + 2, game.millis + 10_000);
        editor.release();
        editor.press(bigger[0] + 2, bigger[1] + 2, game.millis + 10_300);
        assertEquals(fps.defaultScale(), FeaturesConfig.get().placement(fps).scale, 1e-4, "a double click resets");
        editor.release();

        List<String> gone = new ArrayList<>();
        for (var m : modules.hudModules()) {
            if (FeaturesConfig.get().enabled(m.id()) && gone.size() < 3) {
                float[] q = editor.rect(m);
                if (editor.widgetAt(q[0] + q[2] / 2, q[1] + q[3] / 2) == null
                        || !editor.widgetAt(q[0] + q[2] / 2, q[1] + q[3] / 2).equals(m.id())) {
                    continue;
                }
                editor.delete(q[0] + q[2] / 2, q[1] + q[3] / 2);
                gone.add(m.id());
            }
        }
        assertEquals(Optional.of(gone.size() + " widgets removed"), model.status());
        gone.forEach(id -> assertFalse(FeaturesConfig.get().enabled(id)));
        model.undo();
        gone.forEach(id -> assertTrue(FeaturesConfig.get().enabled(id), id + " is back"));
        editor.escape();
        assertTrue(editor.closed());
    }

    @Test
    void theGameShowsADrawnScreenThroughOneLayer() {
        Map<String, Integer> uploads = new java.util.HashMap<>();
        List<String> blits = new ArrayList<>();
        dev.ostrel.client.platform.TextureRegistry textures = new dev.ostrel.client.platform.TextureRegistry() {
            public void register(String id, int width, int height, int[] argb) {
                uploads.merge(id, 1, Integer::sum);
            }

            public void release(String id) {
                uploads.remove(id);
            }

            public boolean has(String id) {
                return uploads.containsKey(id);
            }
        };
        dev.ostrel.client.platform.RenderSubmission.Canvas canvas =
                new dev.ostrel.client.platform.RenderSubmission.Canvas() {
                    public int width() {
                        return W / 2;
                    }

                    public int height() {
                        return H / 2;
                    }

                    public void blit(String id, int x, int y, int w, int h) {
                        blits.add(id + " " + x + "," + y + " " + w + "x" + h);
                    }

                    public void fill(int x, int y, int w, int h, int argb) {}

                    public void text(String text, int x, int y, int argb) {}
                };
        OstrelScreen main = OstrelScreen.mods(host());
        SlateHost shown = new SlateHost("ostrel.main", "Ostrel", main, textures);
        shown.resize(W, H, 2);
        shown.render(canvas, 10, 10);
        shown.render(canvas, 10, 10);
        String id = shown.layer().textureId();
        assertEquals(List.of(id + " 0,0 600x380", id + " 0,0 600x380"), blits, "blitted every frame in GUI units");
        int painted = uploads.get(id);
        shown.render(canvas, 10, 10);
        assertEquals(painted, uploads.get(id), "nothing changed: no repaint");
        shown.charTyped('f');
        shown.render(canvas, 10, 10);
        assertEquals(painted + 1, uploads.get(id), "input repaints once");
        assertEquals("f", main.query());
        shown.keyPressed(dev.ostrel.client.platform.ScreenPort.KEY_ESCAPE, false, false);
        assertEquals("", main.query(), "Esc clears the search first");
        assertFalse(main.closed());
        shown.keyPressed(dev.ostrel.client.platform.ScreenPort.KEY_ESCAPE, false, false);
        assertTrue(main.closed());
        shown.removed();
        assertFalse(textures.has(id), "the layer's texture is released");
    }

    @Test
    void theMenuKeyTogglesTheMainScreenAndTheWheelPlaysWhatIsAimedAt() throws Exception {
        List<Optional<dev.ostrel.client.platform.ScreenPort.GameScreen>> current = screensPort();
        GameMainScreen.menuKey();
        assertEquals(Optional.of(GameMainScreen.KIND), current.get(0).map(x -> x.kind()));
        OstrelScreen opened = (OstrelScreen) ((SlateHost) current.get(0).get()).screen();
        assertEquals(Module.Category.HUD, opened.category(), "the key opens Mods on HUD widgets");
        GameMainScreen.menuKey();
        assertEquals(Optional.empty(), current.get(0), "pressed again it closes");

        List<String> wheel = new ArrayList<>();
        EmoteWheelModel.Emotes emotes = new EmoteWheelModel.Emotes() {
            public List<EmoteWheelModel.WheelEmote> wheel() {
                return List.of(new EmoteWheelModel.WheelEmote("wave", "Wave"),
                        new EmoteWheelModel.WheelEmote("clap", "Clap"));
            }

            public void play(String id) {
                wheel.add("play " + id);
            }

            public void setPreview(int previewId, String id) {
                wheel.add("preview " + previewId + " " + id);
            }

            public void clearPreviews() {
                wheel.add("clear");
            }
        };
        EmoteWheelScreen w = new EmoteWheelScreen(emotes);
        SlateHost shown = new SlateHost(EmoteWheelScreen.KIND, "Emotes", w);
        current.set(0, Optional.of(shown));
        shown.resize(W, H, 2);
        assertEquals(List.of("preview -1000500 wave", "preview -1000501 clap"), wheel);
        w.pointer(W / 2f, H / 2f - w.model().outerRadius() * 0.7f);
        Golden.assertLooksLike("emote-wheel-screen", draw(w::paint));
        w.keyReleased();
        assertEquals(List.of("play wave", "clear"), wheel.subList(2, 4), "release plays the emote aimed at");
        assertTrue(w.closed());
    }

    @Test
    void theGamesVideoAndPackScreensAreTakenOverAndGoBackToTheirParent() {
        List<Optional<dev.ostrel.client.platform.ScreenPort.GameScreen>> current = screensPort();
        record Screen(String kind, Optional<dev.ostrel.client.platform.ScreenPort.GameScreen> parent)
                implements dev.ostrel.client.platform.ScreenPort.GameScreen {
            public String title() {
                return kind;
            }
        }
        Screen options = new Screen("options", Optional.empty());
        var video = dev.ostrel.client.ui.VideoScreenHook.filter(Optional.of(new Screen("options.video",
                Optional.of(options))));
        assertEquals(GameSubScreens.VIDEO_KIND, video.get().kind());
        SlateHost host = (SlateHost) video.get();
        host.resize(W, H, 2);
        host.keyPressed(dev.ostrel.client.platform.ScreenPort.KEY_ESCAPE, false, false);
        assertEquals(Optional.of(options), current.get(0), "closing goes back to the options screen");

        var packs = dev.ostrel.client.ui.PackScreenHook.filter(Optional.of(new Screen("packs",
                Optional.of(options))));
        assertEquals(GameSubScreens.PACKS_KIND, packs.get().kind());
        Screen dataPacks = new Screen("packs.data", Optional.of(options));
        assertEquals(Optional.of(dataPacks), dev.ostrel.client.ui.PackScreenHook.filter(Optional.of(dataPacks)),
                "a world's data packs keep the game's screen");
        assertEquals(Optional.empty(), dev.ostrel.client.ui.VideoScreenHook.filter(Optional.empty()));
    }

    @Test
    void theReadoutRemovesAWidgetAndUndoBringsItBack() {
        HudEditorModel model = new HudEditorModel(FeaturesConfig::get, modules::hudModules, modules::setEnabled,
                () -> game.millis);
        HudEditorScreen editor = new HudEditorScreen(model, FeaturesConfig::get, modules::hudModules, t -> {},
                () -> "");
        List<String> settings = new ArrayList<>();
        editor.onSettings(m -> settings.add(m.id()));
        editor.layout(W, H, 2);
        var fps = (dev.ostrel.client.features.HudModule) modules.byId("fps").orElseThrow();
        float[] r = editor.rect(fps);
        editor.press(r[0] + 2, r[1] + 2, game.millis);
        editor.release();
        editor.paint(Golden.render(W, H, g -> {}).createGraphics());
        float[] row = editor.readoutRow();
        assertTrue(row[1] >= r[1] + r[3], "a widget at the top gets its read-out below it");
        float[] remove = editor.removeButton();
        editor.press(remove[0], remove[1], game.millis + 1_000);
        assertFalse(FeaturesConfig.get().enabled("fps"));
        assertEquals(Optional.of("FPS removed"), model.status());
        var other = modules.hudModules().stream().filter(m -> FeaturesConfig.get().enabled(m.id())).findFirst()
                .orElseThrow();
        float scale = FeaturesConfig.get().placement(other).scale;
        editor.press(remove[0], remove[1], game.millis + 1_200);
        assertEquals(Optional.of("FPS removed"), model.status(), "the double click's second press is swallowed");
        assertEquals(scale, FeaturesConfig.get().placement(other).scale);
        editor.paint(Golden.render(W, H, g -> {}).createGraphics());
        float[] undo = editor.undoButton();
        editor.press(undo[0], undo[1], game.millis + 2_000);
        assertTrue(FeaturesConfig.get().enabled("fps"));
        assertEquals(Optional.of("FPS is back"), model.status());
        assertEquals(List.of(), settings);
    }

    @Test
    void theToolbarMovesOffWidgetsAtTheTopCentre() {
        HudEditorModel model = new HudEditorModel(FeaturesConfig::get, modules::hudModules, modules::setEnabled,
                () -> game.millis);
        HudEditorScreen editor = new HudEditorScreen(model, FeaturesConfig::get, modules::hudModules, t -> {},
                () -> "");
        modules.hudModules().stream().filter(m -> !m.id().equals("fps"))
                .forEach(m -> FeaturesConfig.get().setEnabled(m.id(), false));
        editor.layout(W, H, 2);
        editor.paint(Golden.render(W, H, g -> {}).createGraphics());
        assertEquals(0, editor.toolbarSlot(), "nothing at the top centre: the toolbar stays there");
        FeaturesConfig.get().setPlacement("fps", dev.ostrel.client.features.HudAnchor.byKey("top"), 0, 0, 3f);
        editor.paint(Golden.render(W, H, g -> {}).createGraphics());
        assertTrue(editor.toolbarSlot() != 0, "slot " + editor.toolbarSlot());
        float[] fps = editor.rect((dev.ostrel.client.features.HudModule) modules.byId("fps").orElseThrow());
        assertTrue(fps[1] + fps[3] > 0);
    }

    static class Presets implements OstrelVideoScreen.Presets {
        VideoPresets stored = VideoPresets.BALANCED;
        final List<String> calls = new ArrayList<>();

        public List<VideoPresets> values() {
            return List.of(VideoPresets.values());
        }

        public VideoPresets stored() {
            return stored;
        }

        public String summary() {
            return "Test GPU \u00b7 8 cores \u00b7 16 GB";
        }

        public HardwareProbe.Tier tier() {
            return HardwareProbe.Tier.values()[1];
        }

        public void apply(VideoPresets p) {
            stored = p;
            calls.add("apply " + p.key());
        }

        public void markCustom() {
            calls.add("custom");
        }

        public void save() {
            calls.add("save");
        }
    }

    @Test
    void videoSwitchKnobsEaseToTheirValueAlsoAfterAPreset() {
        List<VideoCatalogue.Group> groups = VideoCatalogue.build(new VideoCatalogue.Sources(Platform.get().options(),
                false, 8, null, null));
        VideoCatalogue.Row smooth = groups.stream().flatMap(gr -> gr.rows().stream())
                .filter(r -> r.id().equals("smoothLighting")).findFirst().orElseThrow();
        Presets presets = new Presets() {
            @Override
            public void apply(VideoPresets p) {
                super.apply(p);
                Platform.get().options().setChoice("ambientOcclusion", "true");
            }
        };
        OstrelVideoScreen v = new OstrelVideoScreen(groups, presets, () -> {});
        v.layout(W, H, 2);
        v.choose("Graphics");
        v.paint(Golden.render(W, H, g -> {}).createGraphics());
        assertEquals(1, v.knob(smooth), "a new knob stands at the value");
        float[] knob = v.switchPoint("smoothLighting");
        v.click(knob[0], knob[1]);
        assertEquals("false", smooth.binding().read());
        // milliseconds after the click -> where the knob stands
        double[][] path = {{0, 1}, {100, -1}, {200, 0}};
        for (double[] c : path) {
            if (c[0] > 0) {
                game.nanos += 100_000_000L;
                dev.ostrel.client.slate.Motion.tick();
            }
            double k = v.knob(smooth);
            if (c[1] < 0) {
                assertTrue(k > 0 && k < 1, "on its way at " + c[0] + " ms: " + k);
            } else {
                assertEquals(c[1], k, 1e-9, "at " + c[0] + " ms");
            }
        }
        v.choose("Presets");
        v.paint(Golden.render(W, H, g -> {}).createGraphics());
        v.choose("Graphics");
        presets.apply(VideoPresets.values()[0]);
        v.paint(Golden.render(W, H, g -> {}).createGraphics());
        assertEquals(0, v.knob(smooth), 1e-9, "the preset's value is eased to, not jumped to");
        game.nanos += 200_000_000L;
        dev.ostrel.client.slate.Motion.tick();
        assertEquals(1, v.knob(smooth), 1e-9);
    }

    @Test
    void videoScreenImagesAndSearch() throws Exception {
        List<VideoCatalogue.Group> groups = VideoCatalogue.build(new VideoCatalogue.Sources(Platform.get().options(),
                false, 8, null, null));
        Presets presets = new Presets();
        boolean[] closed = {false};
        OstrelVideoScreen v = new OstrelVideoScreen(groups, presets, () -> closed[0] = true);
        v.layout(W, H, 2);
        Golden.assertLooksLike("video-presets", draw(v::paint));
        v.choose("Graphics");
        v.paint(Golden.render(W, H, g -> {}).createGraphics());
        game.nanos += 1_000_000_000L;
        dev.ostrel.client.slate.Motion.tick();
        Golden.assertLooksLike("video-graphics", draw(v::paint));
        List<String> found = v.results("fps").stream().map(VideoCatalogue.Row::label).toList();
        assertTrue(found.contains("Max FPS"), found.toString());
        assertTrue(v.results("no such setting").isEmpty());
        VideoCatalogue.Row slider = groups.stream().flatMap(gr -> gr.rows().stream())
                .filter(r -> r.control() == VideoCatalogue.Control.SLIDER).findFirst().orElseThrow();
        double step = slider.step() > 0 ? slider.step() : 1;
        double frac = (slider.min() + step * 0.2 - slider.min()) / (slider.max() - slider.min());
        assertEquals(null, OstrelVideoScreen.sliderValue(slider, frac, slider.min()),
                "less than a quarter step changes nothing");
        assertEquals(slider.max(), OstrelVideoScreen.sliderValue(slider, 2, slider.min()));
        v.escape();
        assertTrue(closed[0]);
        assertEquals(List.of("save"), presets.calls);
    }

    @Test
    void videoSlidersFollowTheDragAndMarkThePresetCustomOnRelease() {
        List<VideoCatalogue.Group> groups = VideoCatalogue.build(new VideoCatalogue.Sources(Platform.get().options(),
                false, 8, null, null));
        Presets presets = new Presets();
        OstrelVideoScreen v = new OstrelVideoScreen(groups, presets, () -> {});
        v.layout(W, H, 2);
        v.choose("Graphics");
        VideoCatalogue.Row row = groups.stream().filter(gr -> gr.label().equals("Graphics"))
                .flatMap(gr -> gr.rows().stream()).filter(r -> r.control() == VideoCatalogue.Control.SLIDER)
                .findFirst().orElseThrow();
        v.paint(Golden.render(W, H, g -> {}).createGraphics());
        float[] well = v.well(row.id());
        org.junit.jupiter.api.Assertions.assertNotNull(well);
        v.press(well[0] + well[2] - 1, well[1]);
        v.drag(well[0] + well[2] + 40, well[1], false);
        assertEquals(row.max(), Double.parseDouble(row.binding().read()), 1e-9, "dragged past the end: the maximum");
        assertEquals(List.of(), presets.calls, "nothing is stored before the release");
        v.release(0, 0);
        assertEquals(List.of("custom", "save"), presets.calls);
        presets.calls.clear();
        v.press(well[0] + well[2] - 1, well[1]);
        v.release(0, 0);
        assertEquals(List.of(), presets.calls, "a press that moves nothing marks nothing");
        v.scroll(well[0], well[1], -5);
        assertTrue(v.scrollOffset() >= 0);
    }

    @Test
    void packScreensImages() throws Exception {
        Path res = dir.resolve("resourcepacks");
        Files.createDirectories(res);
        Files.writeString(res.resolve("Faithful 32x.zip"), "");
        Files.writeString(res.resolve("Bedwars Pack.zip"), "");
        FakePacks repo = new FakePacks(res);
        repo.selectAndApply(List.of("vanilla", "file/Faithful 32x.zip"));
        FakeBrowse<ModrinthBrowse.Hit> browse = new FakeBrowse<>(ModrinthBrowse.TAGS);
        OstrelPacksScreen packs = new OstrelPacksScreen(browse, new PackHub(GamePacks.model(repo)),
                u -> Optional.empty(), id -> Optional.empty(), () -> {});
        packs.layout(W, H, 2);
        Golden.assertLooksLike("packs-installed", draw(packs::paint));

        ModrinthBrowse.Hit adding = new ModrinthBrowse.Hit("p2", "Stay True", "Haeyeon", "A vanilla-like texture pack",
                "", 2_480_000);
        adding.state = dev.ostrel.client.packs.BrowseHit.InstallState.WORKING;
        adding.progress = 42;
        browse.results = List.of(new ModrinthBrowse.Hit("p1", "Bare Bones", "RobotPants",
                "The simplistic look of the trailers", "", 13_400), adding);
        packs.showTab(ContentBrowser.Tab.FIND);
        Golden.assertLooksLike("packs-find", draw(packs::paint));
        browse.status = Browse.Status.ERROR;
        Golden.assertLooksLike("packs-unreachable", draw(packs::paint));

        FakeBrowse<ShaderBrowse.Hit> shaderBrowse = new FakeBrowse<>(ShaderBrowse.TAGS);
        OstrelShadersScreen shaders = new OstrelShadersScreen(shaderBrowse, new OstrelShadersScreen.Shaders() {
            public List<String> installed() {
                return List.of("ComplementaryReimagined.zip", "BSL_v8.2.zip");
            }

            public String current() {
                return "BSL_v8.2.zip";
            }

            public boolean on() {
                return true;
            }

            public void pick(String fileName) {}

            public void off() {}
        }, u -> Optional.empty(), () -> {});
        shaders.layout(W, H, 2);
        Golden.assertLooksLike("shaders-installed", draw(shaders::paint));
    }

    @Test
    void packsMoveByArrowsAndDragsAndApplyOnce() throws Exception {
        Path res = dir.resolve("resourcepacks");
        Files.createDirectories(res);
        for (String n : List.of("A.zip", "B.zip", "C.zip")) {
            Files.writeString(res.resolve(n), "");
        }
        FakePacks repo = new FakePacks(res);
        repo.selectAndApply(List.of("vanilla", "file/A.zip", "file/B.zip"));
        repo.applied.clear();
        PackHub hub = new PackHub(GamePacks.model(repo));
        OstrelPacksScreen screen = new OstrelPacksScreen(new FakeBrowse<>(ModrinthBrowse.TAGS), hub,
                u -> Optional.empty(), id -> Optional.empty(), () -> {});
        screen.layout(W, H, 2);
        java.util.function.Supplier<List<String>> on = () -> hub.active().stream().map(PackHub.Entry::id).toList();
        assertEquals(List.of("file/B.zip", "file/A.zip", "vanilla"), on.get());
        screen.paint(Golden.render(W, H, g -> {}).createGraphics());
        assertEquals(null, screen.centreOf("up:file/B.zip"), "the top pack has no way up");
        float[] up = screen.centreOf("up:file/A.zip");
        screen.press(up[0], up[1]);
        screen.release(up[0], up[1]);
        assertEquals(List.of("file/A.zip", "file/B.zip", "vanilla"), on.get());

        screen.paint(Golden.render(W, H, g -> {}).createGraphics());
        float[] c = screen.centreOf("off:file/C.zip");
        float[] top = screen.centreOf("on:file/A.zip");
        screen.press(c[0], c[1]);
        screen.drag(top[0], top[1] - 10, false);
        screen.release(top[0], top[1] - 10);
        assertEquals(List.of("file/C.zip", "file/A.zip", "file/B.zip", "vanilla"), on.get(),
                "dropped above the top row it goes first");

        screen.paint(Golden.render(W, H, g -> {}).createGraphics());
        float[] b = screen.centreOf("on:file/B.zip");
        float[] offList = screen.centreOf("off:file/C.zip") == null ? new float[] {W * 0.75f, b[1]} : null;
        screen.press(b[0], b[1]);
        screen.drag(offList[0], offList[1], false);
        screen.release(offList[0], offList[1]);
        assertEquals(List.of("file/C.zip", "file/A.zip", "vanilla"), on.get(), "dropped on Off it goes off");
        assertEquals(List.of(), repo.applied, "nothing applied before Apply or closing");
        screen.escape();
        assertEquals(List.of(List.of("vanilla", "file/A.zip", "file/C.zip")), repo.applied,
                "closing applies the pending changes once");
    }

    /** A browser whose results a test sets. */
    /**
     * Shader packs dropped on the shaders screen: the zips are copied into the loader's folder (one of that name
     * already there is kept) and the first switched on; a screen given no folder takes nothing.
     */
    @Test
    void droppedShaderZipsAreCopiedIntoTheLoadersFolderAndTheFirstSwitchedOn() throws Exception {
        Path folder = Files.createDirectories(dir.resolve("shaderpacks"));
        Files.writeString(folder.resolve("Old.zip"), "installed before");
        Path from = Files.createDirectories(dir.resolve("downloads"));
        for (String n : List.of("New.zip", "Old.zip", "readme.txt")) {
            Files.writeString(from.resolve(n), "dropped " + n);
        }
        List<String> picked = new ArrayList<>();
        OstrelShadersScreen.Shaders loader = new OstrelShadersScreen.Shaders() {
            public List<String> installed() {
                return List.of();
            }

            public String current() {
                return "";
            }

            public boolean on() {
                return false;
            }

            public void pick(String fileName) {
                picked.add(fileName);
            }

            public void off() {}
        };
        List<Path> dropped = List.of(from.resolve("readme.txt"), from.resolve("New.zip"), from.resolve("Old.zip"));

        new OstrelShadersScreen(new FakeBrowse<>(ShaderBrowse.TAGS), loader, u -> Optional.empty(), () -> {})
                .filesDropped(dropped);
        assertEquals(List.of(), picked, "without a folder the screen takes no files");
        assertFalse(Files.exists(folder.resolve("New.zip")));

        OstrelShadersScreen screen = new OstrelShadersScreen(new FakeBrowse<>(ShaderBrowse.TAGS), loader,
                u -> Optional.empty(), () -> {}, folder);
        screen.showTab(ContentBrowser.Tab.FIND);
        screen.filesDropped(dropped);
        assertEquals(List.of("New.zip"), picked, "the first zip dropped is switched on");
        assertEquals("dropped New.zip", Files.readString(folder.resolve("New.zip")));
        assertEquals("installed before", Files.readString(folder.resolve("Old.zip")), "an installed pack is kept");
        assertFalse(Files.exists(folder.resolve("readme.txt")), "only zips are taken");
        assertEquals(ContentBrowser.Tab.INSTALLED, screen.tab(), "the installed packs are shown");
    }

    static final class FakeBrowse<H extends dev.ostrel.client.packs.BrowseHit> implements Browse<H> {
        final List<Browse.Tag> tags;
        List<H> results = List.of();
        Browse.Status status = Browse.Status.READY;
        final List<String> calls = new ArrayList<>();

        FakeBrowse(List<Browse.Tag> tags) {
            this.tags = tags;
        }

        public List<H> results() {
            return results;
        }

        public Browse.Status status() {
            return status;
        }

        public int total() {
            return results.size();
        }

        public boolean loadingMore() {
            return false;
        }

        public String query() {
            return "";
        }

        public Browse.Sort sort() {
            return Browse.Sort.POPULAR;
        }

        public Browse.Tag tag() {
            return null;
        }

        public List<Browse.Tag> tags() {
            return tags;
        }

        public void bind(Runnable listener, Consumer<String> installed) {}

        public void unbind() {}

        public void search(String query, Browse.Sort sort, Browse.Tag tag) {
            calls.add("search " + query + " " + sort + " " + tag);
        }

        public void loadMore() {}

        public void install(H hit) {
            calls.add("install " + hit.projectId);
        }
    }
}
