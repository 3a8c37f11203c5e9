package dev.ostrel.client.ui.editor;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.features.HudAnchor;
import dev.ostrel.client.features.HudModule;
import dev.ostrel.client.features.ModuleDirectory;
import dev.ostrel.client.features.VanillaHudModule;
import dev.ostrel.client.features.WidgetPlacement;
import dev.ostrel.client.modules.ModuleCatalogue;
import dev.ostrel.client.ui.editor.HudEditorModel.Snap;
import dev.ostrel.client.ui.editor.HudEditorModel.Span;
import dev.ostrel.testing.TestPlatform;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.atomic.AtomicLong;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class HudEditorModelTest {
    @TempDir
    Path dir;
    private TestPlatform platform;
    private FeaturesConfig cfg;
    private List<HudModule> hud;
    private final AtomicLong now = new AtomicLong(10_000);
    private HudEditorModel editor;

    @BeforeEach
    void setUp() {
        platform = TestPlatform.install();
        dev.ostrel.client.platform.HudLayers layers = new dev.ostrel.client.platform.HudLayers() {
            public void addLast(String layerId, HudLayer layer) {}

            public boolean wrap(String elementId, java.util.function.UnaryOperator<HudLayer> wrapper) {
                return true;
            }
        };
        hud = ModuleCatalogue.create(layers).stream().filter(m -> m instanceof HudModule).map(m -> (HudModule) m)
                .toList();
        cfg = FeaturesConfig.init(dir, new ModuleDirectory() {
            public boolean isModule(String id) {
                return hud.stream().anyMatch(m -> m.id().equals(id));
            }

            public boolean defaultOn(String id) {
                return FeaturesManager.DEFAULT_ON.contains(id);
            }
        });
        editor = new HudEditorModel(() -> cfg, () -> hud, (m, on) -> cfg.setEnabled(m.id(), on), now::get);
    }

    @AfterEach
    void tearDown() {
        platform.close();
    }

    @Test
    void snappingTable() {
        float s = 2;
        List<Span> others = List.of(new Span(300, 100));
        // p, z, expected position, expected guide (NaN: none)
        float[][] cases = {
            {451, 100, 450, 500},                 // centre: (1000 - 100) / 2, guide at 500
            {462, 100, 462, Float.NaN},           // 12 px = 6 dp away: not strictly below
            {461, 100, 450, 500},
            {40, 50, 32, 32},                     // left margin 16 dp
            {845, 120, 848, 968},                 // right margin
            {305, 60, 300, 300},                  // another widget's start
            {336, 60, 340, 400},                  // its end (400 - 60)
            {318, 60, 320, 350},                  // its centre
            {700, 50, 700, Float.NaN},
        };
        for (float[] c : cases) {
            Snap r = HudEditorModel.snapAxis(c[0], c[1], 1000, others, s);
            assertEquals(c[2], r.position(), "p=" + c[0]);
            assertEquals(!Float.isNaN(c[3]), r.guided(), "p=" + c[0]);
            if (r.guided()) {
                assertEquals(c[3], r.guide(), "p=" + c[0]);
            }
        }
        Snap tie = HudEditorModel.snapAxis(310, 100, 1000, List.of(new Span(305, 100), new Span(315, 100)), 1);
        assertEquals(305, tie.position(), "equal distances: the earlier candidate");
    }

    @Test
    void wheelScalingClampsAndPullsToOne() {
        float[][] cases = {{0.98f, 1, 1f}, {1.02f, -1, 1f}, {1.5f, 1, 1.55f}, {2.98f, 1, 3f}, {0.52f, -1, 0.5f},
            {3f, 10, 3f}, {0.5f, -10, 0.5f}};
        for (float[] c : cases) {
            assertEquals(c[2], HudEditorModel.wheelScale(c[0], c[1]), 1e-6, c[0] + " " + c[1]);
        }
        HudModule w = hud.get(0);
        editor.commit(w.id(), new WidgetPlacement(HudAnchor.TOP_RIGHT, 10, 20, 0.98f));
        editor.wheel(w.id(), 1);
        assertEquals(1f, cfg.placement(w).scale);
        assertEquals(HudAnchor.TOP_RIGHT, cfg.placement(w).anchor);
    }

    @Test
    void doubleClickResetsScaleOrGivesTheGameItsElementBack() {
        HudModule own = hud.stream().filter(m -> !(m instanceof VanillaHudModule)).findFirst().orElseThrow();
        HudModule game = hud.stream().filter(m -> m instanceof VanillaHudModule).findFirst().orElseThrow();
        editor.commit(own.id(), new WidgetPlacement(HudAnchor.BOTTOM_RIGHT, 5, 6, 2.5f));
        editor.commit(game.id(), new WidgetPlacement(HudAnchor.BOTTOM_RIGHT, 5, 6, 2.5f));
        editor.reset(own.id());
        editor.reset(game.id());
        WidgetPlacement p = cfg.placement(own);
        assertEquals(HudAnchor.BOTTOM_RIGHT, p.anchor);
        assertEquals(5f, p.x);
        assertEquals(own.defaultScale(), p.scale);
        assertFalse(cfg.hasPlacement(game.id()));
    }

    @Test
    void removeThreeThenUndoBringsAllBack() {
        List<HudModule> three = hud.subList(0, 3);
        three.forEach(m -> cfg.setEnabled(m.id(), true));
        editor.remove(three.get(0).id());
        assertEquals(three.get(0).name() + " removed", editor.status().orElseThrow());
        editor.remove(three.get(1).id());
        editor.remove(three.get(2).id());
        assertEquals("3 widgets removed", editor.status().orElseThrow());
        three.forEach(m -> assertFalse(cfg.enabled(m.id())));
        now.addAndGet(5_999);
        editor.undo();
        three.forEach(m -> assertTrue(cfg.enabled(m.id())));
        assertEquals("3 widgets are back", editor.status().orElseThrow());
        assertEquals(List.of(), editor.undoList());

        editor.remove(three.get(0).id());
        now.addAndGet(6_000);
        assertTrue(editor.status().isEmpty());
        editor.undo();
        assertFalse(cfg.enabled(three.get(0).id()), "an expired undo does nothing");
    }

    @Test
    void layoutCodesFromTheToolbar() {
        HudModule w = hud.get(0);
        editor.commit(w.id(), new WidgetPlacement(HudAnchor.TOP_RIGHT, 10, 20, 1.5f));
        String code = editor.copyLayout();
        assertEquals("Layout code copied — send it to a friend", editor.status().orElseThrow());
        editor.commit(w.id(), new WidgetPlacement(HudAnchor.BOTTOM_LEFT, 0, 0, 1f));
        editor.paste("not a code");
        assertEquals("Clipboard has no Ostrel layout code", editor.status().orElseThrow());
        assertEquals(HudAnchor.BOTTOM_LEFT, cfg.placement(w).anchor);
        editor.paste(code);
        assertEquals("Layout applied (" + hud.size() + " widgets)", editor.status().orElseThrow());
        assertEquals(HudAnchor.TOP_RIGHT, cfg.placement(w).anchor);
        assertEquals(1.5f, cfg.placement(w).scale);
    }

    @Test
    void dropPlacementUsesTheNearestAnchor() {
        WidgetPlacement p = HudEditorModel.placeAt(1700, 20, 100, 40, 1920, 1080, 2, 1.2f);
        assertEquals(HudAnchor.TOP_RIGHT, p.anchor);
        assertEquals(1.2f, p.scale);
        assertEquals(1700f, p.anchor.resolveX(1920, 100, p.x, 2), 0.01);
        assertEquals(20f, p.anchor.resolveY(1080, 40, p.y, 2), 0.01);
    }
}
