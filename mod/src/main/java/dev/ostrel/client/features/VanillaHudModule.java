package dev.ostrel.client.features;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.HudLayers;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.RenderSubmission;
import dev.ostrel.client.slate.UiScale;
import java.awt.Graphics2D;
import java.util.ArrayList;
import java.util.List;

/**
 * One of the game's own HUD elements (boss bars, sidebar, action bar, titles) as a module: off hides
 * it, a placement moves and scales it, and the HUD flows widgets around it.
 */
public abstract class VanillaHudModule extends HudModule {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private final String element;
    private final boolean alwaysGhost;
    /** The natural rectangle in GUI units while the element shows something; null otherwise. */
    private volatile float[] live;

    protected VanillaHudModule(String id, String name, String description, String element, boolean alwaysGhost) {
        super(id, name, description);
        this.element = element;
        this.alwaysGhost = alwaysGhost;
    }

    public String element() {
        return element;
    }

    public boolean alwaysGhost() {
        return alwaysGhost;
    }

    @Override
    public HudAnchor defaultAnchor() {
        return HudAnchor.TOP_LEFT;
    }

    @Override
    public float defaultScale() {
        return 1;
    }

    /** The natural rectangle (x, y, w, h) in GUI units for a GUI-scaled screen, or null when it shows nothing. */
    protected abstract float[] natural(ClientState st, int guiW, int guiH);

    abstract float[] nominal(int guiW, int guiH);

    public float[] live() {
        return live;
    }

    /** Replaces the game's element; false (with a warning) when it cannot be hooked. */
    public boolean hook(HudLayers hud) {
        try {
            if (!hud.wrap(element, inner -> (canvas, pt) -> draw(canvas, pt, inner))) {
                throw new IllegalStateException("no " + element + " element");
            }
            return true;
        } catch (RuntimeException e) {
            LOG.warn("Ostrel: vanilla HUD element {} not hooked: {}", id(), e.toString());
            return false;
        }
    }

    static int[] gui(RenderSubmission.Canvas canvas, int g) {
        return new int[] {canvas.width() / g, canvas.height() / g};
    }

    void draw(RenderSubmission.Canvas canvas, float pt, HudLayers.HudLayer inner) {
        if (!enabled()) {
            live = null;
            return;
        }
        ClientState st = Platform.get().state();
        int g = Math.max(1, st.guiScale());
        int[] gs = gui(canvas, g);
        float[] nat;
        try {
            nat = natural(st, gs[0], gs[1]);
        } catch (RuntimeException e) {
            nat = null;
        }
        live = nat;
        WidgetPlacement p = placement();
        if (p == null || nat == null) {
            inner.render(canvas, pt);
            return;
        }
        float[] t = target(canvas.width(), canvas.height(), g, nat, p);
        canvas.pushTransform(t[0] / g - nat[0] * p.scale, t[1] / g - nat[1] * p.scale, p.scale);
        try {
            inner.render(canvas, pt);
        } finally {
            canvas.popTransform();
        }
    }

    /** The editor's override, else the stored placement; null without one. */
    WidgetPlacement placement() {
        WidgetPlacement p = OstrelHud.EDITOR_OVERRIDES.get(id());
        if (p == null && FeaturesConfig.get().hasPlacement(id())) {
            p = FeaturesConfig.get().placement(this);
        }
        return p;
    }

    /** The target rectangle in pixels for a natural rectangle. */
    float[] target(int W, int H, int g, float[] nat, WidgetPlacement p) {
        float scale = p == null ? 1 : p.scale;
        float w = nat[2] * g * scale;
        float h = nat[3] * g * scale;
        if (p == null) {
            return new float[] {nat[0] * g, nat[1] * g, w, h};
        }
        float f = UiScale.hud(W, H, g);
        float x = Math.max(0, Math.min(Math.max(0, W - w), p.anchor.resolveX(W, w, p.x, f)));
        float y = Math.max(0, Math.min(Math.max(0, H - h), p.anchor.resolveY(H, h, p.y, f)));
        return new float[] {x, y, w, h};
    }

    /** The obstacle this element is in a frame: on, live and not always a ghost; null otherwise. */
    float[] obstacle(int W, int H, int g) {
        float[] nat = live;
        if (!enabled() || nat == null || alwaysGhost) {
            return null;
        }
        return target(W, H, g, nat, placement());
    }

    private float[] current() {
        ClientState st = Platform.get().state();
        var w = Platform.get().window();
        int g = Math.max(1, st.guiScale());
        int guiW = Math.max(1, w.framebufferWidth() / g);
        int guiH = Math.max(1, w.framebufferHeight() / g);
        float[] r = live != null ? live : nominal(guiW, guiH);
        float f = UiScale.hud(Math.max(1, w.framebufferWidth()), Math.max(1, w.framebufferHeight()), g);
        return new float[] {r[2] * g / f, r[3] * g / f};
    }

    @Override
    public float widthDp() {
        return current()[0];
    }

    @Override
    public float heightDp() {
        return current()[1];
    }

    @Override
    public Object contentKey() {
        return live != null;
    }

    @Override
    public void paint(Graphics2D g, float width, float height, float s) {}

    /** The four elements in registration order. */
    public static List<VanillaHudModule> all() {
        return List.of(new BossBar(), new Sidebar(), new ActionBar(), new Title());
    }

    /** The elements whose hooks could be installed. */
    public static List<VanillaHudModule> hooked(HudLayers hud) {
        List<VanillaHudModule> out = new ArrayList<>();
        for (VanillaHudModule m : all()) {
            if (m.hook(hud)) {
                out.add(m);
            }
        }
        return out;
    }

    static final class BossBar extends VanillaHudModule {
        BossBar() {
            super("bossbar", "Boss Bar", "The vanilla boss bars \u2014 move them off center stage.", "minecraft:boss_bar",
                    false);
        }

        @Override
        protected float[] natural(ClientState st, int guiW, int guiH) {
            int bars = st.bossBars();
            if (bars <= 0) {
                return null;
            }
            int shown = 0;
            for (int i = 0; i < bars; i++) {
                if (12 + 19 * i < guiH / 3) {
                    shown++;
                }
            }
            return new float[] {(guiW - 182) / 2, 3, 182, 14 + (Math.max(1, shown) - 1) * 19};
        }

        @Override
        float[] nominal(int guiW, int guiH) {
            return new float[] {(guiW - 182) / 2, 3, 182, 14};
        }
    }

    static final class Sidebar extends VanillaHudModule {
        Sidebar() {
            super("sidebar", "Sidebar", "The server's scoreboard \u2014 stats, leaderboards, minigame info.",
                    "minecraft:scoreboard", false);
        }

        @Override
        protected float[] natural(ClientState st, int guiW, int guiH) {
            String title = st.sidebarTitle();
            if (title == null) {
                return null;
            }
            List<String> lines = st.sidebarLines();
            int n = Math.min(15, lines.size());
            int w = st.guiTextWidth(title);
            for (int i = 0; i < n; i++) {
                w = Math.max(w, st.guiTextWidth(lines.get(i)));
            }
            return new float[] {guiW - w - 5, guiH / 2 + n * 9 / 3 - (n * 9 + 9), w + 4, n * 9 + 9};
        }

        @Override
        float[] nominal(int guiW, int guiH) {
            return new float[] {guiW - 85, guiH / 2 - 39, 84, 63};
        }
    }

    static final class ActionBar extends VanillaHudModule {
        ActionBar() {
            super("actionbar", "Action Bar", "The status line servers flash above your hotbar.",
                    "minecraft:overlay_message", true);
        }

        @Override
        protected float[] natural(ClientState st, int guiW, int guiH) {
            return nominal(guiW, guiH);
        }

        @Override
        float[] nominal(int guiW, int guiH) {
            return new float[] {guiW / 2 - 90, guiH - 72, 180, 12};
        }
    }

    static final class Title extends VanillaHudModule {
        Title() {
            super("title", "Titles", "The big center-screen title and subtitle.", "minecraft:title", true);
        }

        @Override
        protected float[] natural(ClientState st, int guiW, int guiH) {
            return nominal(guiW, guiH);
        }

        @Override
        float[] nominal(int guiW, int guiH) {
            return new float[] {guiW / 2 - 100, guiH / 2 - 44, 200, 70};
        }
    }
}
