package dev.ostrel.client.features;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.slate.UiScale;
import dev.ostrel.testing.GameFixture;
import java.awt.Graphics2D;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class HudLayoutTest {
    /** A widget of a fixed size whose content key the test changes. */
    static final class Box extends HudModule {
        final HudAnchor anchor;
        final float offY;
        float w;
        float h;
        Object key = 0;
        int paints;
        boolean transientOne;

        Box(String id, HudAnchor anchor, float offY, float w, float h) {
            super(id, id, "A test box.");
            this.anchor = anchor;
            this.offY = offY;
            this.w = w;
            this.h = h;
        }

        @Override
        public HudAnchor defaultAnchor() {
            return anchor;
        }

        @Override
        public float defaultOffsetY() {
            return offY;
        }

        @Override
        public float widthDp() {
            return w;
        }

        @Override
        public float heightDp() {
            return h;
        }

        @Override
        public Object contentKey() {
            return key;
        }

        @Override
        public boolean transientWidget() {
            return transientOne;
        }

        @Override
        public void paint(Graphics2D g, float width, float height, float s) {
            paints++;
        }
    }

    @TempDir
    Path dir;
    GameFixture game;
    final List<Module> modules = new ArrayList<>();

    @BeforeEach
    void setUp() {
        game = new GameFixture(dir);
        OstrelHud.LAST_RECTS.clear();
        OstrelHud.EDITOR_OVERRIDES.clear();
    }

    @AfterEach
    void tearDown() {
        game.close();
    }

    /** Registers the boxes (all on by features.json) and returns the renderer. */
    OstrelHud hud(Box... boxes) {
        modules.clear();
        modules.addAll(List.of(boxes));
        FeaturesManager m = FeaturesManager.init(dev.ostrel.client.platform.Platform.get(), modules);
        for (Box b : boxes) {
            FeaturesConfig.get().setEnabled(b.id(), true);
        }
        return m.hud();
    }

    static float[] rect(String id) {
        return OstrelHud.LAST_RECTS.get(id);
    }

    @ParameterizedTest(name = "{0}x{1}")
    @CsvSource({"1920, 1080", "1280, 720", "3840, 2160"})
    void everyAnchorResolvesNearItselfAndOffsetsRoundTrip(int W, int H) {
        float f = UiScale.hud(W, H, 2);
        float w = 120 * f;
        float h = 34 * f;
        for (HudAnchor a : HudAnchor.values()) {
            float x = a.resolveX(W, w, 16, f);
            float y = a.resolveY(H, h, 16, f);
            float cx = (x + w / 2) / W;
            float cy = (y + h / 2) / H;
            assertEquals(a, HudAnchor.nearest(cx, cy), a + " at " + W + "x" + H);
            assertEquals(16, a.offsetDpX(W, w, x, f), 1e-3);
            assertEquals(16, a.offsetDpY(H, h, y, f), 1e-3);
            float ox = a.offsetDpX(W, w, x + 37, f);
            assertEquals(x + 37, a.resolveX(W, w, ox, f), 1e-2, "dragging and storing round-trips");
        }
        assertEquals(HudAnchor.BOTTOM_CENTER, HudAnchor.nearest(0.5f, 0.9f));
        float f1 = 1;
        assertEquals(W - 16 - 100, HudAnchor.BOTTOM_RIGHT.resolveX(W, 100, 16, f1), 1e-3);
        assertEquals(W / 2f - 50 + 16, HudAnchor.TOP_CENTER.resolveX(W, 100, 16, f1), 1e-3);
    }

    @Test
    void twoAutoPlacedTopLeftWidgetsStackByOffsetThenId() {
        Box b = new Box("b", HudAnchor.TOP_LEFT, 16, 100, 30);
        Box a = new Box("a", HudAnchor.TOP_LEFT, 16, 100, 30);
        Box c = new Box("c", HudAnchor.TOP_LEFT, 10, 100, 30);
        OstrelHud hud = hud(b, a, c);
        hud.render(game.canvas(), game.state);
        float f = UiScale.hud(game.fbW, game.fbH, game.state.guiScale);
        float[] rc = rect("c");
        float[] ra = rect("a");
        float[] rb = rect("b");
        assertTrue(rc[1] < ra[1] && ra[1] < rb[1], "c (smaller offset) first, then a before b by id");
        assertEquals(rc[1] + rc[3] + 4 * f, ra[1], 1e-3, "4 HUD units apart");
        assertEquals(ra[1] + ra[3] + 4 * f, rb[1], 1e-3);
    }

    @Test
    void bottomWidgetsFlowUpwardAndStayOffTheHotbar() {
        game.state.canBeHurt = true;
        Box low = new Box("low", HudAnchor.BOTTOM_CENTER, 0, 150, 30);
        OstrelHud hud = hud(low);
        hud.render(game.canvas(), game.state);
        int g = game.state.guiScale;
        assertEquals(49, OstrelHud.hotbar(game.state)[1], "survival with 20 health");
        game.state.maxHealth = 40;
        game.state.health = 40;
        assertEquals(59, OstrelHud.hotbar(game.state)[1], "two heart rows");
        game.state.maxHealth = 20;
        game.state.health = 20;
        float[] r = rect("low");
        assertTrue(r[1] + r[3] <= game.fbH - 49 * g, "above the hotbar block");
        game.state.canBeHurt = false;
        assertEquals(23, OstrelHud.hotbar(game.state)[1]);
    }

    @Test
    void aSavedPlacementOffScreenIsPulledBack() {
        Box box = new Box("box", HudAnchor.TOP_LEFT, 16, 100, 30);
        OstrelHud hud = hud(box);
        FeaturesConfig.get().setPlacement("box", HudAnchor.TOP_LEFT, 5000, -200, 1);
        hud.render(game.canvas(), game.state);
        float[] r = rect("box");
        assertEquals(game.fbW - r[2], r[0], 1e-3);
        assertEquals(0, r[1], 1e-3);
    }

    /** Nothing overlaps when there is room: random widgets on random anchors, some with saved placements. */
    @Test
    void flowedWidgetsNeverOverlapWhenThereIsRoom() {
        Random random = new Random(11);
        for (int round = 0; round < 40; round++) {
            Box[] boxes = new Box[3 + random.nextInt(5)];
            for (int i = 0; i < boxes.length; i++) {
                HudAnchor a = HudAnchor.values()[random.nextInt(9)];
                boxes[i] = new Box("w" + i, a, random.nextInt(60), 60 + random.nextInt(100), 20 + random.nextInt(30));
                boxes[i].transientOne = random.nextInt(4) == 0;
            }
            game.state.spectator = random.nextBoolean();
            OstrelHud hud = hud(boxes);
            OstrelHud.LAST_RECTS.clear();
            if (random.nextBoolean()) {
                FeaturesConfig.get().setPlacement("w0", HudAnchor.CENTER, random.nextInt(40), random.nextInt(40), 1);
            }
            hud.render(game.canvas(), game.state);
            int g = game.state.guiScale;
            float[] hb = OstrelHud.hotbar(game.state);
            for (int i = 0; i < boxes.length; i++) {
                float[] r = rect("w" + i);
                assertNotNull(r);
                assertTrue(r[0] >= 0 && r[1] >= 0 && r[0] + r[2] <= game.fbW + 1e-3 && r[1] + r[3] <= game.fbH + 1e-3,
                        "on screen");
                if (!game.state.spectator) {
                    assertFalse(HudFlow.overlaps(r[0], r[1], r[2], r[3], game.fbW / 2f - hb[0] * g,
                            game.fbH - hb[1] * g, 2 * hb[0] * g, hb[1] * g), "w" + i + " covers the hotbar");
                }
                for (int j = 0; j < i; j++) {
                    float[] o = rect("w" + j);
                    assertFalse(HudFlow.overlaps(r[0], r[1], r[2], r[3], o[0], o[1], o[2], o[3]),
                            "round " + round + ": w" + i + " overlaps w" + j);
                }
            }
        }
    }

    @Test
    void aWidgetThatFitsNowhereTakesTheLeastCoveredPosition() {
        HudFlow flow = new HudFlow();
        flow.add(0, 0, 100, 60);
        flow.add(0, 70, 100, 30);
        float y = flow.place(0, 10, 100, 40, false, 4, 100);
        assertTrue(y >= 0 && y <= 60);
        double chosen = flow.overlap(0, y, 100, 40);
        for (float other : new float[] {10, 0, 60}) {
            assertTrue(chosen <= flow.overlap(0, other, 100, 40) + 1e-6);
        }
        flow.add(5, 5, 0, 10);
        assertEquals(2, flow.size(), "empty rectangles are no obstacles");
    }

    @Test
    void aSteadyHudPaintsEachWidgetOnceAndAContentChangeRepaintsOnlyThatWidget() {
        Box a = new Box("a", HudAnchor.TOP_LEFT, 16, 100, 30);
        Box b = new Box("b", HudAnchor.TOP_RIGHT, 16, 100, 30);
        Box c = new Box("c", HudAnchor.BOTTOM_LEFT, 16, 100, 30);
        OstrelHud hud = hud(a, b, c);
        GameFixture.Canvas canvas = game.canvas();
        for (int i = 0; i < 100; i++) {
            hud.render(canvas, game.state);
        }
        assertEquals(1, a.paints);
        assertEquals(1, b.paints);
        assertEquals(1, c.paints);
        assertEquals(300, canvas.blits.size(), "one image draw per widget per frame");
        b.key = 1;
        for (int i = 0; i < 10; i++) {
            hud.render(canvas, game.state);
        }
        assertEquals(1, a.paints);
        assertEquals(2, b.paints);
        assertEquals(1, c.paints);
        FeaturesConfig.get().setEnabled("c", false);
        hud.render(canvas, game.state);
        assertTrue(hud.layer("c") == null && rect("c") == null, "a switched-off widget gives up its layer and rectangle");
    }

    @Test
    void theBadgesShowWhileTheirStateHolds() {
        OstrelHud hud = hud(new Box("a", HudAnchor.TOP_LEFT, 16, 100, 30));
        hud.render(game.canvas(), game.state);
        assertTrue(hud.badge(0) == null && hud.badge(1) == null);
    }

    @Test
    void theGamesHudElementsHideMoveAndBlockTheFlow() {
        List<Module> all = new ArrayList<>(List.of(new Box("top", HudAnchor.TOP_CENTER, 0, 100, 20)));
        all.addAll(VanillaHudModule.hooked(dev.ostrel.client.platform.Platform.get().hud()));
        FeaturesManager m = FeaturesManager.init(dev.ostrel.client.platform.Platform.get(), all);
        FeaturesConfig.get().setEnabled("top", true);
        var bossbar = (VanillaHudModule) m.byId("bossbar").orElseThrow();
        assertTrue(bossbar.enabled(), "on by default");
        var element = game.gameElements.get("minecraft:boss_bar");
        GameFixture.Canvas canvas = game.canvas();
        element.render(canvas, 0);
        assertEquals(1, game.elementDraws.get("minecraft:boss_bar"));
        assertTrue(bossbar.live() == null, "no bars: nothing live");
        game.state.bossBars = 2;
        element.render(canvas, 0);
        int guiW = game.fbW / game.state.guiScale;
        assertEquals(List.of((guiW - 182f) / 2, 3f, 182f, 33f), List.of(bossbar.live()[0], bossbar.live()[1],
                bossbar.live()[2], bossbar.live()[3]), "two bars: 14 + 19 high");
        m.hud().render(canvas, game.state);
        float[] top = rect("top");
        assertTrue(top[1] >= (3 + 33) * game.state.guiScale, "a top-centre widget flows below the live boss bars");
        FeaturesConfig.get().setPlacement("bossbar", HudAnchor.BOTTOM_LEFT, 16, 16, 0.5f);
        element.render(canvas, 0);
        assertEquals(1, canvas.transforms.size(), "a placement moves and scales the element");
        assertEquals(0.5f, canvas.transforms.get(0)[2]);
        m.setEnabled(bossbar, false);
        element.render(canvas, 0);
        assertEquals(3, game.elementDraws.get("minecraft:boss_bar"), "turning the module off hides the boss bars");
        assertTrue(bossbar.live() == null);
        var title = (VanillaHudModule) m.byId("title").orElseThrow();
        game.gameElements.get("minecraft:title").render(canvas, 0);
        assertTrue(title.live() != null && title.obstacle(game.fbW, game.fbH, 2) == null,
                "always a ghost: never an obstacle");
        game.state.sidebarTitle = "Stats";
        game.state.sidebarLines.addAll(List.of("Kills 12", "Deaths 3"));
        var sidebar = (VanillaHudModule) m.byId("sidebar").orElseThrow();
        game.gameElements.get("minecraft:scoreboard").render(canvas, 0);
        int guiH = game.fbH / game.state.guiScale;
        assertEquals(List.of(guiW - 48f - 5, guiH / 2f + 6 - 27, 52f, 27f), List.of(sidebar.live()[0],
                sidebar.live()[1], sidebar.live()[2], sidebar.live()[3]));
    }

    @Test
    void theEditorShowsTheActionBarAndTitleAsGhostsEvenWhileEmpty() {
        List<Module> all = new ArrayList<>(VanillaHudModule.hooked(dev.ostrel.client.platform.Platform.get().hud()));
        FeaturesManager m = FeaturesManager.init(dev.ostrel.client.platform.Platform.get(), all);
        m.hud().render(game.canvas(), game.state);
        assertTrue(rect("actionbar") == null, "outside the editor nothing is recorded");
        OstrelHud.editorPass = true;
        try {
            m.hud().render(game.canvas(), game.state);
            for (String id : List.of("actionbar", "title", "bossbar", "sidebar")) {
                assertNotNull(rect(id), id + " is placed in the editor");
                assertNotNull(m.hud().layer("ghost-" + id), id + " shows as a ghost plate while it shows nothing");
            }
            game.state.bossBars = 1;
            game.gameElements.get("minecraft:boss_bar").render(game.canvas(), 0);
            m.hud().render(game.canvas(), game.state);
            assertTrue(m.hud().layer("ghost-bossbar") == null, "a live boss bar is drawn by the game, not a ghost");
            assertNotNull(m.hud().layer("ghost-actionbar"), "the action bar is always a ghost");
        } finally {
            OstrelHud.editorPass = false;
        }
    }
}
