package dev.ostrel.client.ui.editor;

import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.HudModule;
import dev.ostrel.client.features.WidgetPlacement;
import dev.ostrel.client.slate.Drawn;
import dev.ostrel.client.slate.Ink;
import dev.ostrel.client.slate.SlateScreen;
import dev.ostrel.client.slate.Typeface;
import dev.ostrel.client.slate.UiScale;
import java.awt.Font;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.function.Consumer;
import java.util.function.Supplier;

/**
 * The HUD editor drawn over the game: every shown widget in its frame, the toolbar (copy, paste, undo),
 * the selected widget's read-out, the snap guides of a drag and the hint line. Moves, wheel scaling,
 * resets and removals go through {@link HudEditorModel}.
 */
public final class HudEditorScreen extends SlateScreen implements Drawn {
    public static final String TITLE = "Ostrel HUD Editor";
    public static final String HINT = "drag to move \u00b7 scroll over a widget to resize \u00b7 double-click to reset "
            + "\u00b7 hold shift to place freely \u00b7 esc saves";
    public static final String SHORT_HINT = "drag to move \u00b7 scroll to resize \u00b7 double-click resets \u00b7 esc saves";

    private final HudEditorModel model;
    private final Supplier<FeaturesConfig> config;
    private final Supplier<List<HudModule>> modules;
    private final Consumer<String> clipboardOut;
    private final Supplier<String> clipboardIn;
    private String selected;
    private final List<float[]> guides = new ArrayList<>();
    private final List<Object[]> buttons = new ArrayList<>();
    private float hud = 1;
    private String dragging;
    private float grabX;
    private float grabY;
    private WidgetPlacement live;
    private String lastClicked;
    private long lastClickAt = Long.MIN_VALUE / 2;
    private boolean closed;
    private float[] readoutRow;
    private int toolbarSlot;
    private float[] toolbar = {0, 0, 0, 0};
    private float[] readoutRemove;
    private float[] readoutSettings;
    private float[] undoPill;
    private long swallowUntil = Long.MIN_VALUE;
    private java.util.function.Consumer<HudModule> openSettings = m -> {};
    private Runnable onEscape = () -> {};
    public static final long DOUBLE_CLICK_MS = 500;

    public HudEditorScreen(HudEditorModel model, Supplier<FeaturesConfig> config, Supplier<List<HudModule>> modules,
                           Consumer<String> clipboardOut, Supplier<String> clipboardIn) {
        this.model = model;
        this.config = config;
        this.modules = modules;
        this.clipboardOut = clipboardOut;
        this.clipboardIn = clipboardIn;
    }

    public HudEditorModel model() {
        return model;
    }

    @Override
    public void layout(int fbWidth, int fbHeight, int gui) {
        fbW = fbWidth;
        fbH = fbHeight;
        guiScale = Math.max(1, gui);
        s = UiScale.overlay(fbW, fbH, guiScale);
        hud = UiScale.hud(fbW, fbH, guiScale);
    }

    public void select(String id) {
        selected = id;
    }

    /** The snap guides of the drag in progress: {x0, y0, x1, y1} lines in framebuffer pixels. */
    public void setGuides(List<float[]> lines) {
        guides.clear();
        guides.addAll(lines);
    }

    /** A widget's rectangle in framebuffer pixels: {x, y, w, h}. */
    public float[] rect(HudModule m) {
        WidgetPlacement p = m.id().equals(dragging) && live != null ? live : config.get().placement(m);
        float k = hud * p.scale;
        float w = m.widthDp() * k;
        float h = m.heightDp() * k;
        return new float[] {p.anchor.resolveX(fbW, w, p.x, hud), p.anchor.resolveY(fbH, h, p.y, hud), w, h};
    }

    private List<HudModule> shown() {
        return modules.get().stream().filter(m -> config.get().enabled(m.id())).toList();
    }

    /** The widget under a point: its rectangle grown by 3 dp, in registration order, the first hit wins. */
    public String widgetAt(double px, double py) {
        for (HudModule m : shown()) {
            float[] r = rect(m);
            float g = dp(3);
            if (hit(px, py, r[0] - g, r[1] - g, r[2] + 2 * g, r[3] + 2 * g)) {
                return m.id();
            }
        }
        return null;
    }

    private java.util.Optional<HudModule> byId(String id) {
        return modules.get().stream().filter(m -> m.id().equals(id)).findFirst();
    }

    @Override
    public boolean closed() {
        return closed;
    }

    /** A press at a time: the toolbar's pills, else a double click resets a widget, a single one grabs it. */
    public void press(double px, double py, long nowMs) {
        if (nowMs <= swallowUntil) {
            // the second click of a double click on remove or undo
            return;
        }
        if (readoutRemove != null && hit(px, py, readoutRemove[0], readoutRemove[1], readoutRemove[2],
                readoutRemove[3])) {
            model.remove(selected);
            selected = null;
            readoutRemove = null;
            swallowUntil = nowMs + DOUBLE_CLICK_MS;
            lastClicked = null;
            return;
        }
        if (readoutSettings != null && hit(px, py, readoutSettings[0], readoutSettings[1], readoutSettings[2],
                readoutSettings[3])) {
            byId(selected).ifPresent(openSettings);
            return;
        }
        if (undoPill != null && hit(px, py, undoPill[0], undoPill[1], undoPill[2], undoPill[3])) {
            model.undo();
            swallowUntil = nowMs + DOUBLE_CLICK_MS;
            return;
        }
        if (readoutRow != null && hit(px, py, readoutRow[0], readoutRow[1], readoutRow[2], readoutRow[3])) {
            return;
        }
        for (Object[] b : buttons) {
            float[] r = (float[]) b[1];
            if (hit(px, py, r[0], r[1], r[2], r[3])) {
                switch ((String) b[0]) {
                    case "Copy layout code" -> clipboardOut.accept(model.copyLayout());
                    case "Paste" -> model.paste(clipboardIn.get());
                    default -> model.undo();
                }
                lastClicked = null;
                return;
            }
        }
        String id = widgetAt(px, py);
        selected = id;
        if (id == null) {
            lastClicked = null;
            return;
        }
        if (id.equals(lastClicked) && nowMs - lastClickAt <= DOUBLE_CLICK_MS) {
            model.reset(id);
            lastClicked = null;
            return;
        }
        lastClicked = id;
        lastClickAt = nowMs;
        float[] r = rect(byId(id).orElseThrow());
        dragging = id;
        grabX = (float) px - r[0];
        grabY = (float) py - r[1];
    }

    /** Pointer motion while pressed: the dragged widget follows, each axis snapped unless {@code free}. */
    @Override
    public void drag(double px, double py, boolean free) {
        if (dragging == null) {
            return;
        }
        HudModule m = byId(dragging).orElseThrow();
        float[] r = rect(m);
        float w = r[2];
        float h = r[3];
        float left = (float) px - grabX;
        float top = (float) py - grabY;
        guides.clear();
        if (!free) {
            List<HudEditorModel.Span> xs = new ArrayList<>();
            List<HudEditorModel.Span> ys = new ArrayList<>();
            for (HudModule o : shown()) {
                if (!o.id().equals(dragging)) {
                    float[] q = rect(o);
                    xs.add(new HudEditorModel.Span(q[0], q[2]));
                    ys.add(new HudEditorModel.Span(q[1], q[3]));
                }
            }
            HudEditorModel.Snap sx = HudEditorModel.snapAxis(left, w, fbW, xs, s);
            HudEditorModel.Snap sy = HudEditorModel.snapAxis(top, h, fbH, ys, s);
            left = sx.position();
            top = sy.position();
            if (sx.guided()) {
                guides.add(new float[] {sx.guide(), 0, sx.guide(), fbH});
            }
            if (sy.guided()) {
                guides.add(new float[] {0, sy.guide(), fbW, sy.guide()});
            }
        }
        left = Math.max(0, Math.min(fbW - w, left));
        top = Math.max(0, Math.min(fbH - h, top));
        live = HudEditorModel.placeAt(left, top, w, h, fbW, fbH, hud, config.get().placement(m).scale);
    }

    /** The snapping guides of the drag in progress. */
    public List<float[]> guides() {
        return List.copyOf(guides);
    }

    /** Release: a drag that moved commits its placement. */
    public void release() {
        if (dragging != null && live != null) {
            model.commit(dragging, live);
        }
        dragging = null;
        live = null;
        guides.clear();
    }

    /** Delete or Backspace removes the hovered widget while nothing is dragged. */
    public void delete(double px, double py) {
        String id = widgetAt(px, py);
        if (id != null && dragging == null) {
            model.remove(id);
            if (id.equals(selected)) {
                selected = null;
            }
        }
    }

    @Override
    public void press(double x, double y) {
        press(x, y, dev.ostrel.client.platform.Platform.get().clock().currentTimeMillis());
    }

    @Override
    public void release(double x, double y) {
        release();
    }

    /** The wheel over a widget scales it at once. */
    @Override
    public void scroll(double x, double y, double notches) {
        String id = widgetAt(x, y);
        if (id != null) {
            model.wheel(id, notches);
        }
    }

    @Override
    public void key(int key, boolean ctrl, boolean shift, double x, double y) {
        if (key == dev.ostrel.client.platform.ScreenPort.KEY_DELETE
                || key == dev.ostrel.client.platform.ScreenPort.KEY_BACKSPACE) {
            delete(x, y);
        } else if (key == dev.ostrel.client.platform.ScreenPort.KEY_ESCAPE) {
            escape();
        }
    }

    /** What the read-out's settings button opens (the main screen on that widget's settings). */
    public void onSettings(java.util.function.Consumer<HudModule> open) {
        openSettings = open;
    }

    /** The centre of the read-out's remove button of the last frame, or null. */
    public float[] removeButton() {
        return readoutRemove == null ? null
                : new float[] {readoutRemove[0] + readoutRemove[2] / 2, readoutRemove[1] + readoutRemove[3] / 2};
    }

    /** The centre of the "Undo" pill of the last frame, or null. */
    public float[] undoButton() {
        return undoPill == null ? null : new float[] {undoPill[0] + undoPill[2] / 2, undoPill[1] + undoPill[3] / 2};
    }

    /** The read-out row of the last frame ({x, y, w, h}), or null. */
    public float[] readoutRow() {
        return readoutRow;
    }

    /** What Esc leads to (the main screen at the spot it was opened from). */
    public void onEscape(Runnable next) {
        onEscape = next;
    }

    /** Esc: placements are already stored, so leaving keeps them. */
    public void escape() {
        release();
        if (!closed) {
            closed = true;
            onEscape.run();
        }
    }

    /** The read-out of the selected widget. */
    public static String readout(HudModule m, WidgetPlacement p) {
        return m.name() + "   \u00b7   " + p.anchor.label() + "   x " + Math.round(p.x) + "   y " + Math.round(p.y)
                + "   \u00b7   " + Math.round(p.scale * 100) + "%";
    }

    @Override
    public void paint(Graphics2D g) {
        readoutRow = null;
        Ink.fillRound(g, 0, 0, fbW, fbH, 0, Ink.alpha(0, 0.35));
        int thirds = Ink.alpha(0xFFFFFF, 0.04);
        for (int i = 1; i <= 2; i++) {
            Ink.fillRound(g, Math.round(fbW * i / 3f), 0, hairline(), fbH, 0, thirds);
            Ink.fillRound(g, 0, Math.round(fbH * i / 3f), fbW, hairline(), 0, thirds);
        }
        for (HudModule m : shown()) {
            float[] r = rect(m);
            BufferedImage img = new BufferedImage(Math.max(1, Math.round(r[2])), Math.max(1, Math.round(r[3])),
                    BufferedImage.TYPE_INT_ARGB);
            Graphics2D wg = img.createGraphics();
            try {
                Ink.quality(wg);
                m.paint(wg, r[2], r[3], hud * config.get().placement(m).scale);
            } catch (RuntimeException e) {
                Ink.plate(wg, 0, 0, r[2], r[3], dp(10), hairline());
            } finally {
                wg.dispose();
            }
            g.drawImage(img, Math.round(r[0]), Math.round(r[1]), null);
            boolean sel = m.id().equals(selected);
            Ink.strokeRound(g, r[0] - dp(3), r[1] - dp(3), r[2] + dp(6), r[3] + dp(6), dp(8), sel ? 2 : 1,
                    Ink.alpha(0xFFFFFF, sel ? 0.9 : 0.3));
        }
        g.setColor(Ink.color(Ink.alpha(0xFFFFFF, 0.5)));
        for (float[] l : guides) {
            g.draw(new java.awt.geom.Line2D.Float(l[0], l[1], l[2], l[3]));
        }
        paintToolbar(g);
        String hint = fbW / s >= 900 ? HINT : SHORT_HINT;
        Font f = Typeface.regular(dp(12), 0);
        float hw = Typeface.width(g, f, hint) + dp(32);
        Ink.plate(g, (fbW - hw) / 2, fbH - dp(56), hw, dp(28), dp(14), hairline());
        Typeface.drawCentered(g, f, hint, fbW / 2f, fbH - dp(42), Ink.TIP_TEXT, true);
        readoutRemove = null;
        readoutSettings = null;
        for (HudModule m : shown()) {
            if (m.id().equals(selected)) {
                paintReadout(g, m, f);
            }
        }
        undoPill = null;
        model.status().ifPresent(t -> {
            float tw = Typeface.width(g, f, t) + dp(36);
            boolean undo = !model.undoList().isEmpty();
            float uw = Typeface.width(g, f, "Undo") + dp(36);
            float total = tw + (undo ? dp(8) + uw : 0);
            float x = Math.max(dp(8), Math.min(fbW - total - dp(8), toolbar[0] + (toolbar[2] - total) / 2));
            float y = toolbar[1] + toolbar[3] / 2 < fbH / 2f ? toolbar[1] + toolbar[3] + dp(8)
                    : toolbar[1] - dp(8) - dp(32);
            Ink.plate(g, x, y, tw, dp(32), dp(16), hairline());
            Typeface.drawCentered(g, f, t, x + tw / 2, y + dp(16), Ink.TIP_TEXT, true);
            if (undo) {
                undoPill = new float[] {x + tw + dp(8), y, uw, dp(32)};
                Ink.plate(g, undoPill[0], undoPill[1], uw, dp(32), dp(16), hairline());
                Typeface.drawCentered(g, f, "Undo", undoPill[0] + uw / 2, y + dp(16), Ink.TIP_TEXT, true);
            }
        });
    }

    /**
     * The selected widget's read-out: the chip, then (while not dragging) a settings button for widgets with
     * options and a remove button; 8 dp above the widget, or below it when there is no room above.
     */
    private void paintReadout(Graphics2D g, HudModule m, Font f) {
        float[] r = rect(m);
        String text = readout(m, config.get().placement(m));
        float tw = Typeface.width(g, f, text) + dp(36);
        boolean buttons = dragging == null;
        boolean settings = buttons && !m.optionList().isEmpty();
        float rowW = tw + (buttons ? dp(6 + 32) : 0) + (settings ? dp(6 + 32) : 0);
        float h = dp(32);
        float x = Math.max(dp(8), Math.min(fbW - rowW - dp(8), r[0]));
        float y = r[1] - dp(8) - h;
        if (y < dp(8)) {
            y = r[1] + r[3] + dp(8);
        }
        readoutRow = new float[] {x, y, rowW, h};
        Ink.plate(g, x, y, tw, h, dp(16), hairline());
        Typeface.drawCentered(g, f, text, x + tw / 2, y + h / 2, Ink.TIP_TEXT, true);
        float bx = x + tw + dp(6);
        if (settings) {
            readoutSettings = new float[] {bx, y, h, h};
            Ink.plate(g, bx, y, h, h, dp(16), hairline());
            sliders(g, bx + h / 2, y + h / 2);
            bx += h + dp(6);
        }
        if (buttons) {
            readoutRemove = new float[] {bx, y, h, h};
            Ink.plate(g, bx, y, h, h, dp(16), hairline());
            trash(g, bx + h / 2, y + h / 2);
        }
    }

    private java.awt.BasicStroke iconStroke() {
        return new java.awt.BasicStroke(Math.max(1, dp(16) / 24f * 2), java.awt.BasicStroke.CAP_ROUND,
                java.awt.BasicStroke.JOIN_ROUND);
    }

    /** The sliders icon: three lanes with knobs, in a 24-unit box drawn 16 dp across. */
    private void sliders(Graphics2D g, float cx, float cy) {
        float k = dp(16) / 24f;
        float ox = cx - 12 * k;
        float oy = cy - 12 * k;
        g.setStroke(iconStroke());
        g.setColor(Ink.color(Ink.TIP_TEXT));
        float[][] lanes = {{6, 15}, {12, 8}, {18, 13}};
        for (float[] l : lanes) {
            g.draw(new java.awt.geom.Line2D.Float(ox + 3 * k, oy + l[0] * k, ox + (l[1] - 1.5f - 2.5f) * k, oy + l[0] * k));
            g.draw(new java.awt.geom.Line2D.Float(ox + (l[1] + 1.5f + 2.5f) * k, oy + l[0] * k, ox + 21 * k, oy + l[0] * k));
            g.draw(new java.awt.geom.Ellipse2D.Float(ox + (l[1] - 2.5f) * k, oy + (l[0] - 2.5f) * k, 5 * k, 5 * k));
        }
    }

    /** The trash icon: lid, handle, body and two inner lines, in a 24-unit box drawn 16 dp across. */
    private void trash(Graphics2D g, float cx, float cy) {
        float k = dp(16) / 24f;
        float ox = cx - 12 * k;
        float oy = cy - 12 * k;
        g.setStroke(iconStroke());
        g.setColor(Ink.color(Ink.TIP_TEXT));
        java.awt.geom.Path2D p = new java.awt.geom.Path2D.Float();
        p.moveTo(ox + 3 * k, oy + 6 * k);
        p.lineTo(ox + 21 * k, oy + 6 * k);
        p.moveTo(ox + 9 * k, oy + 6 * k);
        p.lineTo(ox + 9 * k, oy + 3 * k);
        p.lineTo(ox + 15 * k, oy + 3 * k);
        p.lineTo(ox + 15 * k, oy + 6 * k);
        p.moveTo(ox + 5.5f * k, oy + 6 * k);
        p.lineTo(ox + 6.5f * k, oy + 19.5f * k);
        p.quadTo(ox + 6.7f * k, oy + 21 * k, ox + 8.2f * k, oy + 21 * k);
        p.lineTo(ox + 15.8f * k, oy + 21 * k);
        p.quadTo(ox + 17.3f * k, oy + 21 * k, ox + 17.5f * k, oy + 19.5f * k);
        p.lineTo(ox + 18.5f * k, oy + 6 * k);
        p.moveTo(ox + 10 * k, oy + 10.5f * k);
        p.lineTo(ox + 10 * k, oy + 16.5f * k);
        p.moveTo(ox + 14 * k, oy + 10.5f * k);
        p.lineTo(ox + 14 * k, oy + 16.5f * k);
        g.draw(p);
    }

    /** The toolbar's slot: 0 top centre, 1 top right, 2 top left, 3 bottom centre, 4 bottom right, 5 bottom left. */
    public int toolbarSlot() {
        return toolbarSlot;
    }

    private float[] slotRect(int slot, float w, float h) {
        float m = dp(18);
        float hintTop = fbH - dp(56);
        float x = switch (slot % 3) {
            case 0 -> (fbW - w) / 2;
            case 1 -> fbW - m - w;
            default -> m;
        };
        float y = slot < 3 ? m : slot == 3 ? hintTop - dp(10) - h : fbH - m - h;
        return new float[] {x, y, w, h};
    }

    private static float overlap(float[] a, float[] b) {
        float w = Math.min(a[0] + a[2], b[0] + b[2]) - Math.max(a[0], b[0]);
        float h = Math.min(a[1] + a[3], b[1] + b[3]) - Math.max(a[1], b[1]);
        return w > 0 && h > 0 ? w * h : 0;
    }

    /** The area the toolbar at a slot, grown by 8 dp, shares with the widgets and the hint. */
    private float covered(int slot, float w, float h, List<float[]> obstacles) {
        float[] r = slotRect(slot, w, h);
        float[] grown = {r[0] - dp(8), r[1] - dp(8), r[2] + dp(16), r[3] + dp(16)};
        float sum = 0;
        for (float[] o : obstacles) {
            sum += overlap(grown, o);
        }
        return sum;
    }

    /** Moves the toolbar off the widgets: when its slot is covered, the slot with the least cover wins. */
    private void dodge(float w, float h) {
        List<float[]> obstacles = new ArrayList<>();
        for (HudModule m : shown()) {
            obstacles.add(rect(m));
        }
        obstacles.add(new float[] {0, fbH - dp(56), fbW, dp(28)});
        if (covered(toolbarSlot, w, h, obstacles) == 0) {
            return;
        }
        int best = toolbarSlot;
        float least = Float.MAX_VALUE;
        for (int slot = 0; slot < 6; slot++) {
            float c = covered(slot, w, h, obstacles);
            if (c < least) {
                least = c;
                best = slot;
            }
            if (c == 0) {
                break;
            }
        }
        toolbarSlot = best;
    }

    private void paintToolbar(Graphics2D g) {
        buttons.clear();
        Font title = Typeface.semibold(dp(13), 0.28f);
        Font f = Typeface.regular(dp(13), 0);
        List<String> labels = List.of("Copy layout code", "Paste");
        float tw = Typeface.width(g, title, TITLE.toUpperCase(Locale.ROOT));
        float total = tw + dp(24);
        for (String l : labels) {
            total += Typeface.width(g, f, l) + dp(24) + dp(6);
        }
        float h = dp(44);
        dodge(total + dp(24), h);
        float[] at = slotRect(toolbarSlot, total + dp(24), h);
        toolbar = at;
        float x = at[0];
        float y = at[1];
        Ink.plate(g, x, y, total + dp(24), h, h / 2, hairline());
        Typeface.drawCentered(g, title, TITLE.toUpperCase(Locale.ROOT), x + dp(20), y + h / 2, Ink.HEADING, false);
        float bx = x + dp(20) + tw + dp(16);
        for (String l : labels) {
            float bw = Typeface.width(g, f, l) + dp(24);
            Ink.fillPill(g, bx, y + dp(6), bw, h - dp(12), Ink.BTN_HOVER);
            Typeface.drawCentered(g, f, l, bx + bw / 2, y + h / 2, Ink.BTN_TEXT_HOVER, true);
            buttons.add(new Object[] {l, new float[] {bx, y + dp(6), bw, h - dp(12)}});
            bx += bw + dp(6);
        }
    }
}
