package dev.ostrel.client.share;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.features.HudAnchor;
import dev.ostrel.client.features.HudModule;
import dev.ostrel.client.features.Module;
import dev.ostrel.client.features.ModuleDirectory;
import dev.ostrel.client.features.ModuleOption;
import dev.ostrel.client.features.WidgetPlacement;
import dev.ostrel.testing.TestPlatform;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class ShareCodesTest {
    static final class Widget extends HudModule {
        final List<Boolean> toggles = new ArrayList<>();

        Widget(String id) {
            super(id, id, id);
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.bool("lows", "Show lows", true),
                    ModuleOption.choice("style", "Style", "plain", "plain", "boxed"),
                    ModuleOption.slider("size", "Size", 1, 0.5, 2, 0.5, "×"));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.TOP_LEFT;
        }

        @Override
        public float widthDp() {
            return 40;
        }

        @Override
        public float heightDp() {
            return 10;
        }

        @Override
        public Object contentKey() {
            return 0;
        }

        @Override
        public void paint(java.awt.Graphics2D g, float width, float height, float s) {}

        @Override
        public void onToggled(boolean on) {
            toggles.add(on);
        }
    }

    static final class Gameplay extends Module {
        Gameplay() {
            super("zoom", "Zoom", "Zoom in.");
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.choice("curve", "Curve", "smooth", "smooth", "linear"));
        }
    }

    @TempDir
    Path dir;
    private TestPlatform platform;
    private FeaturesConfig cfg;
    private final Widget fps = new Widget("fps");
    private final Widget ping = new Widget("ping");
    private final Gameplay zoom = new Gameplay();
    private final List<Module> all = List.of(fps, ping, zoom);
    private LayoutShare layout;
    private final List<String> videoApplied = new ArrayList<>();
    private ProfileShare profile;

    @BeforeEach
    void setUp() {
        platform = TestPlatform.install();
        cfg = FeaturesConfig.init(dir, new ModuleDirectory() {
            @Override
            public boolean isModule(String id) {
                return all.stream().anyMatch(m -> m.id().equals(id));
            }

            @Override
            public boolean defaultOn(String id) {
                return FeaturesManager.DEFAULT_ON.contains(id);
            }
        });
        layout = new LayoutShare(() -> cfg, () -> List.of(fps, ping));
        profile = new ProfileShare(() -> cfg, () -> all, new ProfileShare.VideoPresets() {
            public Optional<String> storedKey() {
                return Optional.empty();
            }

            public Optional<String> label(String key) {
                return key.equals("balanced") ? Optional.of("Balanced") : Optional.empty();
            }

            public void apply(String key) {
                videoApplied.add(key);
            }
        }, null);
    }

    @AfterEach
    void tearDown() {
        platform.close();
    }

    private static String code(String prefix, String json) {
        return ShareCodes.encodeText(prefix, json);
    }

    private static JsonObject body(String code, String prefix) throws Exception {
        return ShareCodes.decode(code, prefix, "x", "too large");
    }

    @Test
    void defaultsOnlyExportHoldsOnlyOn() throws Exception {
        JsonObject doc = body(layout.export(), LayoutShare.PREFIX);
        assertEquals(JsonParser.parseString("{\"fps\":{\"on\":true},\"ping\":{\"on\":false}}"), doc);
        JsonObject p = body(profile.export(), ProfileShare.PREFIX);
        assertEquals(JsonParser.parseString("{\"on\":true}"), p.getAsJsonObject("modules").get("zoom"));
        assertFalse(p.has("video"));
        assertFalse(p.has("fit"));
    }

    @Test
    void placementsAreClampedAndMissingAnchorRemovesThePlacement() {
        record Case(String entry, float x, float y, float scale) {}
        List<Case> cases = List.of(
                new Case("\"anchor\":\"top-right\",\"x\":1e9,\"y\":-1e9,\"scale\":10", 4096, -4096, 3),
                new Case("\"anchor\":\"top-right\",\"x\":2.5,\"scale\":0.1", 2.5f, 16, 0.5f),
                new Case("\"anchor\":\"top-right\",\"x\":\"NaN\",\"y\":\"abc\",\"scale\":\"NaN\"", -4096, -4096, 0.5f),
                new Case("\"anchor\":\"top-right\"", 16, 16, 1));
        for (Case c : cases) {
            assertEquals(1, layout.apply(code(LayoutShare.PREFIX, "{\"fps\":{" + c.entry + "}}")), c.entry);
            WidgetPlacement p = cfg.placement(fps);
            assertEquals(HudAnchor.TOP_RIGHT, p.anchor, c.entry);
            assertEquals(c.x, p.x, c.entry);
            assertEquals(c.y, p.y, c.entry);
            assertEquals(c.scale, p.scale, c.entry);
        }
        assertEquals(1, layout.apply(code(LayoutShare.PREFIX, "{\"fps\":{\"on\":true}}")));
        assertFalse(cfg.hasPlacement("fps"), "no anchor: the widget flows again");
    }

    @Test
    void layoutOptionsFollowTheLegalityRule() {
        record Case(String key, String value, String stored) {}
        List<Case> cases = List.of(
                new Case("lows", "\"false\"", "false"),
                new Case("lows", "\"yes\"", "true"),
                new Case("style", "\"boxed\"", "boxed"),
                new Case("style", "\"<script>\"", "plain"),
                new Case("size", "\"1.3\"", "1.5"),
                new Case("size", "99", "2.0"),
                new Case("size", "\"0.5×\"", "0.5"),
                new Case("size", "\"lots\"", "1.0"),
                new Case("size", "\"NaN\"", "1.0"),
                new Case("size", "\"" + "1".repeat(65) + "\"", "1.0"));
        for (Case c : cases) {
            layout.apply(code(LayoutShare.PREFIX, "{\"fps\":{\"options\":{}}}"));
            cfg.applyProfile("fps", null, null, List.of("lows", "style", "size"), Map.of());
            assertEquals(1, layout.apply(code(LayoutShare.PREFIX,
                    "{\"fps\":{\"options\":{\"" + c.key + "\":" + c.value + "}}}")));
            assertEquals(c.stored, cfg.option(fps, c.key), c.key + "=" + c.value);
        }
    }

    @Test
    void whatIsNotACodeChangesNothing() throws Exception {
        StringBuilder big = new StringBuilder("{\"fps\":{\"on\":false},\"pad\":\"");
        String end = "\"}";
        int fill = ShareCodes.MAX_JSON - big.length() - end.length();
        String exact = big + "a".repeat(fill) + end;
        String over = big + "a".repeat(fill + 1) + end;
        assertEquals(ShareCodes.MAX_JSON, exact.length());
        List<String> refused = List.of("", "hello", LayoutShare.PREFIX + "!!!", LayoutShare.PREFIX + "eJzLSM3J",
                code(LayoutShare.PREFIX, "[1,2]"), code(LayoutShare.PREFIX, over),
                code(ProfileShare.PREFIX, "{\"fps\":{\"on\":false}}"));
        for (String t : refused) {
            assertEquals(-1, layout.apply(t), t.length() > 80 ? t.substring(0, 80) : t);
        }
        assertTrue(cfg.enabled("fps"));
        assertFalse(Files.exists(cfg.path()), "nothing written");
        assertEquals(1, layout.apply(code(LayoutShare.PREFIX, exact)), "64 KiB exactly is read");
        assertFalse(cfg.enabled("fps"));
        assertEquals(List.of(false), fps.toggles);
        assertFalse(profile.apply(code(ProfileShare.PREFIX, over)).valid());
        assertEquals("Clipboard has no Ostrel profile code", profile.apply("nope").summary());
    }

    @Test
    void earlierPrefixesAreReadAndExportWritesTheCurrentOne() {
        assertEquals(1, layout.apply(code("brunde-hud/1:", "{\"ping\":{\"on\":true}}")));
        assertTrue(cfg.enabled("ping"));
        assertTrue(profile.apply(code("brunde-profile/1:", "{\"modules\":{\"zoom\":{\"on\":true}}}")).valid());
        assertTrue(cfg.enabled("zoom"));
        assertTrue(layout.export().startsWith("ostrel-hud/1:"));
        assertTrue(profile.export().startsWith("ostrel-profile/1:"));
        assertEquals(0, layout.apply(code(LayoutShare.PREFIX, "{\"zoom\":{\"on\":false},\"other\":{}}")),
                "ids that are not HUD modules are not counted");
    }

    @Test
    void profileCountsUnknownAndDroppedValues() {
        ProfileShare.Result r = profile.apply(code(ProfileShare.PREFIX, """
                {"modules":{"a b":{},"zoom":{"on":true,"options":{"curve":"wobbly","nope":"1"}},
                 "ccccccccccccccccccccccccccccc":{},"dé":{},"fps":[1],"ping":{"on":true}}}"""));
        assertTrue(r.valid());
        assertEquals(2, r.modules());
        assertEquals(4, r.unknownCount());
        assertEquals(List.of("a?b", "c".repeat(24), "d?"), r.unknown());
        assertEquals(2, r.droppedOptions());
        assertEquals("smooth", cfg.option(zoom, "curve"), "an illegal choice returns to the default");
        assertEquals("2 modules applied (4 unknown skipped)", r.summary());
        assertTrue(platform.log.stream().anyMatch(l -> l.contains(
                "Profile code applied (2 module(s), 4 unknown [a?b, " + "c".repeat(24) + ", d?, fps], "
                        + "2 option value(s) dropped, video=-, fit=-)")), platform.log.toString());
    }

    @Test
    void videoOnlyProfileAndUndoToTheExactPreviousState() {
        cfg.setEnabled("ping", true);
        cfg.setPlacement("fps", HudAnchor.BOTTOM_RIGHT, 12.5f, -3f, 1.5f);
        cfg.setOption("fps", "size", "1.5");
        cfg.setOption("zoom", "curve", "linear");
        String before = state();

        ProfileShare.Result v = profile.apply(code(ProfileShare.PREFIX, "{\"video\":\"balanced\"}"));
        assertEquals("Balanced applied", v.summary());
        assertEquals(List.of("balanced"), videoApplied);
        assertTrue(v.changedAnything());
        assertEquals("Valid profile — but nothing in it this build knows",
                profile.apply(code(ProfileShare.PREFIX, "{\"video\":\"ultra\"}")).summary());

        ProfileShare.Result r = profile.apply(code(ProfileShare.PREFIX,
                "{\"modules\":{\"fps\":{\"on\":false},\"ping\":{\"on\":false,\"anchor\":\"top-left\"},"
                        + "\"zoom\":{\"on\":false}}}"));
        assertEquals("3 modules applied", r.summary());
        assertFalse(before.equals(state()));
        assertFalse(cfg.hasPlacement("fps"));
        assertEquals("smooth", cfg.option(zoom, "curve"), "options absent from a profile return to defaults");
        profile.apply(r.previous());
        assertEquals(before, state());
    }

    private String state() {
        StringBuilder b = new StringBuilder();
        for (Module m : all) {
            b.append(m.id()).append(cfg.enabled(m.id()));
            if (m instanceof HudModule h && cfg.hasPlacement(m.id())) {
                b.append(cfg.placement(h));
            }
            for (ModuleOption o : m.optionList()) {
                b.append(o.key()).append('=').append(cfg.option(m, o.key())).append(';');
            }
        }
        return b.toString();
    }
}
