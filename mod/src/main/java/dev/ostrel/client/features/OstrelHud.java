package dev.ostrel.client.features;

import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.RenderSubmission;
import dev.ostrel.client.platform.TextureRegistry;
import dev.ostrel.client.slate.Ink;
import dev.ostrel.client.slate.SlateLayer;
import dev.ostrel.client.slate.Typeface;
import dev.ostrel.client.slate.UiScale;
import java.awt.Graphics2D;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Objects;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.Supplier;

/**
 * The mod's one HUD layer: places every enabled widget, flows the auto-placed ones around what is
 * already on screen, repaints a widget's raster only when its size, position or content changed, and
 * draws the state badges.
 */
public final class OstrelHud {
    /** Last drawn rectangle of each widget in framebuffer pixels: x, y, width, height. */
    public static final Map<String, float[]> LAST_RECTS = new ConcurrentHashMap<>();
    /** Placements the HUD editor is dragging; they win over features.json. */
    public static final Map<String, WidgetPlacement> EDITOR_OVERRIDES = new ConcurrentHashMap<>();
    public static volatile boolean editorPass;

    public static final float FLOW_GAP = 4;
    private static final dev.ostrel.client.base.OstrelLog LOG = new dev.ostrel.client.base.OstrelLog("ostrel");
    static final HudAnchor[] FLOW_ORDER = {HudAnchor.TOP_LEFT, HudAnchor.TOP_RIGHT, HudAnchor.TOP_CENTER,
        HudAnchor.BOTTOM_LEFT, HudAnchor.BOTTOM_RIGHT, HudAnchor.BOTTOM_CENTER, HudAnchor.CENTER_LEFT,
        HudAnchor.CENTER_RIGHT, HudAnchor.CENTER};

    /** A widget's raster and the keys it was last painted for. */
    static final class WidgetLayer {
        final SlateLayer layer;
        long layoutKey = Long.MIN_VALUE;
        Object contentKey;

        WidgetLayer(SlateLayer layer) {
            this.layer = layer;
        }
    }

    private final Supplier<List<HudModule>> modules;
    private final TextureRegistry textures;
    private final Map<String, WidgetLayer> layers = new HashMap<>();
    private final Map<String, WidgetPlacement> defaults = new HashMap<>();
    private final HudFlow flow = new HudFlow();
    private final SlateLayer[] badges = new SlateLayer[2];

    private HudModule[] mod = new HudModule[32];
    private WidgetPlacement[] place = new WidgetPlacement[32];
    private float[] rect = new float[32 * 4];
    private float[] pxScale = new float[32];
    private boolean[] auto = new boolean[32];
    private int[] rank = new int[32];
    private int[] order = new int[32];

    public OstrelHud(Supplier<List<HudModule>> modules, TextureRegistry textures) {
        this.modules = modules;
        this.textures = textures;
    }

    public static OstrelHud forGame() {
        return new OstrelHud(() -> FeaturesManager.get().hudModules(), Platform.get().textures());
    }

    /** The HUD-layer entry: nothing without a player or with the HUD hidden (or the debug text, outside the editor). */
    public void renderLayer(RenderSubmission.Canvas canvas) {
        ClientState st = Platform.get().state();
        if (!st.hasPlayer() || st.hudHidden()) {
            return;
        }
        if (!editorPass && st.debugTextShown()) {
            return;
        }
        render(canvas, st);
    }

    private void grow(int n) {
        if (n <= mod.length) {
            return;
        }
        int room = Math.max(n, mod.length * 2);
        mod = new HudModule[room];
        place = new WidgetPlacement[room];
        rect = new float[room * 4];
        pxScale = new float[room];
        auto = new boolean[room];
        rank = new int[room];
        order = new int[room];
    }

    public void render(RenderSubmission.Canvas canvas, ClientState st) {
        List<HudModule> all = modules.get();
        grow(all.size());
        flow.clear();
        int W = canvas.width();
        int H = canvas.height();
        int g = Math.max(1, st.guiScale());
        float f = UiScale.hud(W, H, g);
        addGameZones(st, W, H, g, all);

        FeaturesConfig config = FeaturesConfig.get();
        int n = 0;
        for (HudModule m : all) {
            if (m instanceof VanillaHudModule v) {
                float[] ob = v.obstacle(W, H, g);
                if (ob != null) {
                    flow.add(ob[0], ob[1], ob[2], ob[3]);
                }
                if (editorPass) {
                    editorElement(canvas, v, W, H, g, f);
                }
                continue;
            }
            if (!m.enabled() || (!editorPass && !m.visible())) {
                release(m.id());
                continue;
            }
            WidgetPlacement p = EDITOR_OVERRIDES.get(m.id());
            boolean isAuto = false;
            if (p == null) {
                isAuto = !config.hasPlacement(m.id());
                p = isAuto ? defaultPlacement(m) : config.placement(m);
            }
            float s = f * p.scale;
            float w = m.widthDp() * s;
            float h = m.heightDp() * s;
            mod[n] = m;
            place[n] = p;
            auto[n] = isAuto;
            pxScale[n] = s;
            rank[n] = editorPass && !m.visible() ? 2 : (m.transientWidget() ? 1 : 0);
            rect[n * 4] = p.anchor.resolveX(W, w, p.x, f);
            rect[n * 4 + 1] = p.anchor.resolveY(H, h, p.y, f);
            rect[n * 4 + 2] = w;
            rect[n * 4 + 3] = h;
            n++;
        }
        for (int i = 0; i < n; i++) {
            if (!auto[i]) {
                clampX(i, W);
                rect[i * 4 + 1] = clamp(rect[i * 4 + 1], H - rect[i * 4 + 3]);
                flow.add(rect[i * 4], rect[i * 4 + 1], rect[i * 4 + 2], rect[i * 4 + 3]);
            }
        }
        float gap = FLOW_GAP * f;
        for (int r = 0; r <= 2; r++) {
            for (HudAnchor a : FLOW_ORDER) {
                int c = 0;
                for (int i = 0; i < n; i++) {
                    if (auto[i] && rank[i] == r && place[i].anchor == a) {
                        int j = c++;
                        while (j > 0 && before(i, order[j - 1])) {
                            order[j] = order[j - 1];
                            j--;
                        }
                        order[j] = i;
                    }
                }
                boolean up = a.fy() == 1;
                for (int k = 0; k < c; k++) {
                    int i = order[k];
                    clampX(i, W);
                    float y = clamp(rect[i * 4 + 1], H - rect[i * 4 + 3]);
                    y = flow.place(rect[i * 4], y, rect[i * 4 + 2], rect[i * 4 + 3], up, gap, H);
                    rect[i * 4 + 1] = y;
                    flow.add(rect[i * 4], y, rect[i * 4 + 2], rect[i * 4 + 3]);
                }
            }
        }
        for (int i = 0; i < n; i++) {
            try {
                draw(canvas, i, g);
            } catch (OutOfMemoryError oom) {
                throw oom;
            } catch (RuntimeException | LinkageError e) {
                // a failing widget never breaks the frame; it is logged once and skipped
                LOG.warnOnce("hud:" + mod[i].id(), "Ostrel: HUD widget {} failed: {}", mod[i].id(), e.toString());
            }
        }
        try {
            drawBadges(canvas, W, g, f);
        } catch (RuntimeException | LinkageError e) {
            LOG.warnOnce("hud:badges", "Ostrel: HUD badges failed: {}", e.toString());
        }
        for (int i = 0; i < n; i++) {
            mod[i] = null;
            place[i] = null;
        }
    }

    /** The module's default placement, kept per widget and refreshed in place (no allocation per frame). */
    private WidgetPlacement defaultPlacement(HudModule m) {
        WidgetPlacement p = defaults.get(m.id());
        if (p == null) {
            p = new WidgetPlacement(m.defaultAnchor(), m.defaultOffsetX(), m.defaultOffsetY(), m.defaultScale());
            defaults.put(m.id(), p);
        } else {
            p.anchor = m.defaultAnchor();
            p.x = m.defaultOffsetX();
            p.y = m.defaultOffsetY();
            p.scale = m.defaultScale();
        }
        return p;
    }

    /** Insertion order within an anchor: by the placement's y offset, ties by id. */
    private boolean before(int a, int b) {
        float ya = place[a].y;
        float yb = place[b].y;
        if (ya != yb) {
            return ya < yb;
        }
        return mod[a].id().compareTo(mod[b].id()) < 0;
    }

    private void clampX(int i, int W) {
        rect[i * 4] = clamp(rect[i * 4], W - rect[i * 4 + 2]);
    }

    private static float clamp(float v, float max) {
        return Math.max(0, Math.min(Math.max(0, max), v));
    }

    /** The hotbar block and, when the effects widget is not shown, the game's effect icons. */
    private void addGameZones(ClientState st, int W, int H, int g, List<HudModule> all) {
        if (!st.spectator()) {
            float[] hb = hotbar(st);
            flow.add(W / 2f - hb[0] * g, H - hb[1] * g, 2 * hb[0] * g, hb[1] * g);
        }
        boolean effectsWidget = false;
        for (HudModule m : all) {
            if (m.id().equals("effects") && m.enabled()) {
                effectsWidget = true;
            }
        }
        List<ClientState.Effect> effects = st.effects();
        if (!effectsWidget && !effects.isEmpty()) {
            int good = 0;
            int bad = 0;
            for (ClientState.Effect e : effects) {
                if (e.beneficial()) {
                    good++;
                } else {
                    bad++;
                }
            }
            float w = 25f * Math.max(good, bad) * g;
            float h = (bad > 0 ? 51 : 25) * g;
            flow.add(W - w, 0, w, h);
        }
    }

    /** Half-width and height of the hotbar block in GUI units. */
    public static float[] hotbar(ClientState st) {
        float half = 91 + (st.offhandHoldsItem() ? 29 : 0);
        float height = 23;
        if (st.canBeHurt()) {
            double hp = Math.max(st.maxHealth(), st.health()) + Math.ceil(st.absorption());
            int rows = (int) Math.max(1, Math.ceil(hp / 20));
            int step = Math.max(10 - (rows - 2), 3);
            height = 39 + (rows - 1) * step + 10;
        }
        return new float[] {half, height};
    }

    private void draw(RenderSubmission.Canvas canvas, int i, int g) {
        HudModule m = mod[i];
        float x = rect[i * 4];
        float y = rect[i * 4 + 1];
        float w = rect[i * 4 + 2];
        float h = rect[i * 4 + 3];
        float[] last = LAST_RECTS.get(m.id());
        if (last == null || last[0] != x || last[1] != y || last[2] != w || last[3] != h) {
            LAST_RECTS.put(m.id(), new float[] {x, y, w, h});
        }
        WidgetLayer wl = layers.get(m.id());
        if (wl == null) {
            wl = new WidgetLayer(new SlateLayer("hud/" + m.id(), textures));
            layers.put(m.id(), wl);
        }
        SlateLayer layer = wl.layer;
        layer.place(x, y, Math.ceil(w), Math.ceil(h), g);
        long key = layoutKey(x, y, w, h);
        Object content = m.contentKey();
        if (key != wl.layoutKey || !Objects.equals(content, wl.contentKey) || m.animating()) {
            layer.invalidate();
            wl.layoutKey = key;
            wl.contentKey = content;
        }
        float s = pxScale[i];
        float ox = x - layer.x();
        float oy = y - layer.y();
        layer.paintIfDirty(gr -> {
            gr.translate(ox, oy);
            m.paint(gr, w, h, s);
        });
        layer.blit(canvas, g);
        m.extractSprites(canvas, Math.round(x), Math.round(y));
    }

    public static long layoutKey(float x, float y, float w, float h) {
        return (long) (4 * x) << 40 ^ (long) (4 * y) << 20 ^ (long) (4 * w) << 10 ^ (long) (4 * h);
    }

    private void release(String id) {
        WidgetLayer wl = layers.remove(id);
        if (wl != null) {
            wl.layer.close();
        }
        LAST_RECTS.remove(id);
    }

    /**
     * In the editor pass an enabled game element records where it is, and one that is always a ghost or
     * shows nothing paints a plate with its name there, so it can be grabbed even while empty.
     */
    private void editorElement(RenderSubmission.Canvas canvas, VanillaHudModule v, int W, int H, int g, float f) {
        String ghostId = "ghost-" + v.id();
        if (!v.enabled()) {
            release(ghostId);
            LAST_RECTS.remove(v.id());
            return;
        }
        float[] nat = v.live();
        boolean ghost = v.alwaysGhost() || nat == null;
        if (nat == null) {
            nat = v.nominal(W / g, H / g);
        }
        float[] t = v.target(W, H, g, nat, v.placement());
        LAST_RECTS.put(v.id(), t);
        if (!ghost) {
            release(ghostId);
            return;
        }
        WidgetLayer wl = layers.computeIfAbsent(ghostId, k -> new WidgetLayer(new SlateLayer("hud/" + k, textures)));
        SlateLayer layer = wl.layer;
        layer.place(t[0], t[1], Math.ceil(t[2]), Math.ceil(t[3]), g);
        float ox = t[0] - layer.x();
        float oy = t[1] - layer.y();
        float s = f * (v.placement() == null ? 1 : v.placement().scale);
        String name = v.name();
        layer.paintIfDirty(gr -> {
            gr.translate(ox, oy);
            HudText.plate(gr, t[2], t[3], s);
            var font = HudText.LABEL.font(s);
            String text = Typeface.fit(font, HudText.LABEL.shown(name), t[2] - 12 * s);
            Typeface.drawCentered(gr, font, text, t[2] / 2, t[3] / 2, HudText.LABEL.colour(), true);
        });
        layer.blit(canvas, g);
    }

    static final String[] BADGE_TEXT = {"FREECAM", "SERVER RULES"};

    /** A module with a HUD badge that shows while it is on (the freecam's). */
    public interface Badged {
        boolean badgeShown();
    }

    private static boolean badgeShown(String moduleId) {
        return FeaturesManager.get().byId(moduleId).map(m -> m instanceof Badged b && b.badgeShown()).orElse(false);
    }

    private void drawBadges(RenderSubmission.Canvas canvas, int W, int g, float f) {
        boolean[] shown = {badgeShown("freecam"), ServerRules.active()};
        float top = 12 * f;
        for (int b = 0; b < 2; b++) {
            if (!shown[b]) {
                if (badges[b] != null) {
                    badges[b].close();
                    badges[b] = null;
                }
                continue;
            }
            String text = BADGE_TEXT[b];
            var font = Typeface.semibold(10.5f * f, 0.09f);
            float w = (Typeface.width(null, Typeface.semibold(10.5f, 0.09f), text) + 40) * f;
            float h = 24 * f;
            float x = (W - w) / 2f;
            if (badges[b] == null) {
                badges[b] = new SlateLayer(b == 0 ? "hud/badge-freecam" : "hud/badge-rules", textures);
            }
            SlateLayer layer = badges[b];
            layer.place(x, top, Math.ceil(w), Math.ceil(h), g);
            float ox = x - layer.x();
            float oy = top - layer.y();
            layer.paintIfDirty(gr -> paintBadge(gr, ox, oy, w, h, f, font, text));
            layer.blit(canvas, g);
            top += 30 * f;
        }
    }

    private static void paintBadge(Graphics2D gr, float ox, float oy, float w, float h, float f, java.awt.Font font,
                                   String text) {
        gr.translate(ox, oy);
        Ink.plate(gr, 0, 0, w, h, 10 * f, Math.max(1, Math.round(f)));
        Typeface.drawCentered(gr, font, text, w / 2, h / 2, Ink.TEXT_MID, true);
    }

    /** The raster of a widget (tests and the editor's previews); null when it has none. */
    public SlateLayer layer(String id) {
        WidgetLayer wl = layers.get(id);
        return wl == null ? null : wl.layer;
    }

    public SlateLayer badge(int index) {
        return badges[index];
    }
}
