package dev.ostrel.client.modules;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.features.Module;
import dev.ostrel.client.features.ModuleOption;
import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.HudLayers;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.RenderSubmission;
import dev.ostrel.client.slate.Ink;
import dev.ostrel.client.slate.SlateLayer;
import dev.ostrel.client.slate.UiScale;
import java.awt.BasicStroke;
import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.Area;
import java.awt.geom.Ellipse2D;
import java.awt.geom.Line2D;
import java.awt.geom.Path2D;
import java.util.List;
import java.util.Objects;

/** The mod's own crosshair, drawn in place of the game's crosshair element while the module is on. */
public final class Crosshair extends Module {
    public static final String ELEMENT = "minecraft:crosshair";
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    static final String[] COLOUR_NAMES = {"white", "ember", "aqua", "lime", "violet"};
    static final int[] COLOURS = {0xFBFBFB, 0xFF6A3D, 0x4DD7E6, 0x8CE87C, 0xB388FF};

    private SlateLayer layer;
    private Object paintedFor;
    private long draws;

    public Crosshair() {
        super("crosshair", "Crosshair", "Your own crosshair \u2014 cross, dot or circle, always dead center.");
    }

    @Override
    public Category category() {
        return Category.HUD;
    }

    @Override
    protected List<ModuleOption> options() {
        return List.of(ModuleOption.choice("style", "Style", "cross", "cross", "dot", "circle"),
                ModuleOption.slider("size", "Size", 1, 0.6, 1.8, 0.1, "\u00d7"),
                ModuleOption.choice("color", "Color", "white", COLOUR_NAMES),
                ModuleOption.bool("bold", "Bold", false), ModuleOption.bool("gap", "Gap", false));
    }

    /** An RGB colour choice; unknown words mean white. */
    public static int colour(String name) {
        for (int i = 0; i < COLOUR_NAMES.length; i++) {
            if (COLOUR_NAMES[i].equals(name)) {
                return COLOURS[i];
            }
        }
        return COLOURS[0];
    }

    /** Replaces the game's crosshair element; the module is registered only when this worked. */
    public boolean hook(HudLayers hud) {
        try {
            if (!hud.wrap(ELEMENT, inner -> (canvas, pt) -> render(canvas, pt, inner))) {
                throw new IllegalStateException("no " + ELEMENT + " element");
            }
            return true;
        } catch (RuntimeException e) {
            LOG.warn("Ostrel: crosshair element not hooked: {}", e.toString());
            return false;
        }
    }

    void render(RenderSubmission.Canvas canvas, float partialTick, HudLayers.HudLayer inner) {
        if (!enabled()) {
            release();
            inner.render(canvas, partialTick);
            return;
        }
        ClientState st = Platform.get().state();
        if (!st.hasPlayer() || !st.perspective().equals("first") || st.spectator() || st.debugTextShown()) {
            return;
        }
        int g = Math.max(1, st.guiScale());
        float p = (float) (UiScale.hud(canvas.width(), canvas.height(), g) * floatOption("size"));
        int side = (int) Math.ceil(26 * p);
        float x = (canvas.width() - side) / 2f;
        float y = (canvas.height() - side) / 2f;
        if (layer == null) {
            layer = new SlateLayer("crosshair", Platform.get().textures());
        }
        layer.place(x, y, side, side, g);
        String style = option("style");
        boolean bold = boolOption("bold");
        boolean gap = boolOption("gap");
        int rgb = colour(option("color"));
        Object key = List.of(style, bold, gap, rgb, p, layer.x(), layer.y());
        if (!Objects.equals(key, paintedFor)) {
            layer.invalidate();
            paintedFor = key;
        }
        float cx = canvas.width() / 2f - layer.x();
        float cy = canvas.height() / 2f - layer.y();
        layer.paintIfDirty(gr -> paint(gr, cx, cy, p, style, bold, gap, rgb));
        layer.blit(canvas, g);
        draws++;
    }

    private void release() {
        if (layer != null) {
            layer.close();
            layer = null;
            paintedFor = null;
        }
    }

    /** The shape, centred on (cx, cy), with a dark halo under it. */
    public static void paint(Graphics2D g, float cx, float cy, float p, String style, boolean bold, boolean gap,
                             int rgb) {
        float w = (bold ? 3 : 1.6f) * p;
        BasicStroke stroke = new BasicStroke(w, BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND);
        Shape shape;
        switch (style) {
            case "dot" -> {
                float d = (bold ? 5.8f : 4.6f) * p;
                shape = new Ellipse2D.Float(cx - d / 2, cy - d / 2, d, d);
            }
            case "circle" -> {
                float r = (bold ? 9 : 7) * p;
                shape = stroke.createStrokedShape(new Ellipse2D.Float(cx - r, cy - r, 2 * r, 2 * r));
            }
            default -> {
                Path2D.Float path = new Path2D.Float();
                if (gap) {
                    float a = 3.6f * p;
                    float b = 9.4f * p;
                    path.append(new Line2D.Float(cx - b, cy, cx - a, cy), false);
                    path.append(new Line2D.Float(cx + a, cy, cx + b, cy), false);
                    path.append(new Line2D.Float(cx, cy - b, cx, cy - a), false);
                    path.append(new Line2D.Float(cx, cy + a, cx, cy + b), false);
                } else {
                    float h = 8.2f * p;
                    path.append(new Line2D.Float(cx - h, cy, cx + h, cy), false);
                    path.append(new Line2D.Float(cx, cy - h, cx, cy + h), false);
                }
                shape = stroke.createStrokedShape(path);
            }
        }
        Area halo = new Area(new BasicStroke(2.6f * p, BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND)
                .createStrokedShape(shape));
        halo.add(new Area(shape));
        g.setColor(new java.awt.Color(0, 0, 0, 107));
        g.fill(halo);
        g.setColor(new java.awt.Color(Ink.argb(255, rgb >> 16 & 255, rgb >> 8 & 255, rgb & 255), true));
        g.fill(shape);
    }

    public long draws() {
        return draws;
    }

    public SlateLayer layer() {
        return layer;
    }
}
