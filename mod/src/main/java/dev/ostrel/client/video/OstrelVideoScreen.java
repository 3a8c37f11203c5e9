package dev.ostrel.client.video;

import dev.ostrel.client.slate.Chrome;
import dev.ostrel.client.slate.Drawn;
import dev.ostrel.client.slate.Ink;
import dev.ostrel.client.slate.Motion;
import dev.ostrel.client.slate.SlateWindow;
import dev.ostrel.client.slate.Typeface;
import java.awt.Font;
import java.awt.Graphics2D;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Map;

/**
 * The mod's video settings: a sidebar of "Presets" and the catalogue's groups, a search across every
 * group, preset cards and rows of switches, chips, sliders, actions, shader packs and notes.
 */
public final class OstrelVideoScreen extends SlateWindow implements Drawn {
    static final Map<String, String> SUBLINES = Map.of(
            "Presets", "Four tuned starting points, scaled to what this PC can carry \u2014 one click applies the lot.",
            "Display", "The window, the frame rate, and how large the interface is drawn.",
            "Graphics", "What the world draws and how far it reaches \u2014 the biggest frame costs live here.",
            "Camera & comfort", "Bobbing, distortion and shimmer \u2014 the settings that decide how the game feels "
                    + "to look at.",
            "Shaders", "The pack that is running, and the ones you have.",
            "Sodium", "Sodium's own switches \u2014 they take effect after a restart.");

    /** The presets and the machine they are scaled for. */
    public interface Presets {
        List<VideoPresets> values();

        VideoPresets stored();

        String summary();

        HardwareProbe.Tier tier();

        void apply(VideoPresets p);

        void markCustom();

        void save();
    }

    /**
     * What the screen reaches beyond its rows: the Shaders group's rows as they are now (null without the shader
     * loader), the shader-pack folder opened in the file manager, the shader packs screen, and the mipmap rebuild
     * run on closing.
     */
    public record Links(java.util.function.Supplier<List<VideoCatalogue.Row>> shaderRows, Runnable openFolder,
                        Runnable findNew, Runnable rebuildMips) {
        public static final Links NONE = new Links(null, () -> {}, () -> {}, () -> {});
    }

    private final List<VideoCatalogue.Group> groups;
    private final Presets presets;
    private final Links links;
    private float[] folderPill;
    private float[] findPill;
    /** The "Open folder" pill's click flash, fading over 0.45 s. */
    private final Motion.Tween folderFlash = new Motion.Tween(0);
    static final float HEAD_H = 25.3f + 6 + 21.7f + 14;
    private final Runnable onClose;
    private final Runnable writeFiles;
    private String active = "Presets";
    private float[] body = new float[4];
    private float[] search = new float[4];
    private final List<Object[]> sideItems = new ArrayList<>();
    private final List<Object[]> hits = new ArrayList<>();
    private boolean closed;
    /** A slider's well: its row, left edge and width. */
    private record Well(VideoCatalogue.Row row, float x, float w) {}
    private Well sliding;
    private boolean slid;
    private float scroll;
    private float maxScroll;

    public OstrelVideoScreen(List<VideoCatalogue.Group> groups, Presets presets, Runnable onClose) {
        this(groups, presets, () -> {}, onClose);
    }

    /** {@code writeFiles} runs on closing, after the game options are saved (the renderer's options file). */
    public OstrelVideoScreen(List<VideoCatalogue.Group> groups, Presets presets, Runnable writeFiles,
                             Runnable onClose) {
        this(groups, presets, Links.NONE, writeFiles, onClose);
    }

    public OstrelVideoScreen(List<VideoCatalogue.Group> groups, Presets presets, Links links, Runnable writeFiles,
                             Runnable onClose) {
        this.groups = new ArrayList<>(groups);
        this.presets = presets;
        this.links = links;
        this.writeFiles = writeFiles;
        this.onClose = onClose;
    }

    /** The sidebar's sections: "Presets", then one per group. */
    public List<String> sections() {
        List<String> out = new ArrayList<>(List.of("Presets"));
        groups.forEach(gr -> out.add(gr.label()));
        return out;
    }

    /** A switch row's knob: snapped when first drawn, then easing over 0.2 s to the current value. */
    public double knob(VideoCatalogue.Row row) {
        return tween("knob:" + row.id(), "true".equals(row.binding().read()) ? 1 : 0, Motion.NAV, Motion.Curve.EASE);
    }

    /** Leaving the screen: its tweens are dropped and the motion clock is reset. */
    @Override
    public void removed() {
        sliding = null;
        dropTweens();
    }

    public String active() {
        return active;
    }

    @Override
    public boolean closed() {
        return closed;
    }

    /** The Shaders group's rows read again from the loader (the switch, the packs installed meanwhile). */
    private void rebuildShaders() {
        if (links.shaderRows() == null) {
            return;
        }
        for (int i = 0; i < groups.size(); i++) {
            VideoCatalogue.Group gr = groups.get(i);
            if (gr.label().equals("Shaders")) {
                groups.set(i, new VideoCatalogue.Group(gr.label(), gr.tag(), List.copyOf(links.shaderRows().get())));
            }
        }
    }

    /** The rows of a group as they are now, or an empty list. */
    public List<VideoCatalogue.Row> rows(String group) {
        return groups.stream().filter(gr -> gr.label().equals(group)).findFirst().map(VideoCatalogue.Group::rows)
                .orElse(List.of());
    }

    @Override
    public void layout(int fbWidth, int fbHeight, int gui) {
        rebuildShaders();
        measureWindow(fbWidth, fbHeight, gui);
        float top = wy + dp(Chrome.TITLE_BAR) + dp(8);
        float sx = wx + dp(28);
        float cx = sx + dp(SIDEBAR_W) + dp(24);
        float cw = wx + ww - dp(28) - cx;
        search = new float[] {cx, top, Math.min(dp(420), cw), dp(SEARCH_H)};
        float head = top + dp(SEARCH_H) + dp(14);
        body = new float[] {cx, head, cw, wy + wh - dp(24) - head};
        sideItems.clear();
        float y = top + dp(4) + dp(LABEL_BLOCK);
        List<String> labels = new ArrayList<>(List.of("Presets"));
        groups.forEach(gr -> labels.add(gr.label()));
        for (String l : labels) {
            sideItems.add(new Object[] {l, new float[] {sx, y, dp(SIDEBAR_W), dp(ITEM_H)}});
            y += dp(ITEM_H + ITEM_GAP);
        }
    }

    /** Rows matching a search: every group's rows but notes, by group label, row label, note or chip label. */
    public List<VideoCatalogue.Row> results(String q) {
        String needle = q.trim().toLowerCase(Locale.ROOT);
        List<VideoCatalogue.Row> out = new ArrayList<>();
        for (VideoCatalogue.Group gr : groups) {
            boolean groupHit = gr.label().toLowerCase(Locale.ROOT).contains(needle);
            for (VideoCatalogue.Row r : gr.rows()) {
                if (r.control() == VideoCatalogue.Control.NOTE) {
                    continue;
                }
                boolean hit = groupHit || r.label().toLowerCase(Locale.ROOT).contains(needle)
                        || (r.note() != null && r.note().toLowerCase(Locale.ROOT).contains(needle))
                        || r.chips().stream().anyMatch(c -> c.label().toLowerCase(Locale.ROOT).contains(needle));
                if (hit) {
                    out.add(r);
                }
            }
        }
        return out;
    }

    @Override
    protected void queryChanged() {
        scroll = 0;
    }


    @Override
    public void press(double x, double y) {
        click(x, y);
    }

    public void choose(String label) {
        if (!label.equals(active) || !query.isEmpty()) {
            query = "";
            active = label;
            scroll = 0;
        }
    }

    @Override
    protected void close() {
        if (!closed) {
            closed = true;
            links.rebuildMips().run();
            presets.save();
            writeFiles.run();
            onClose.run();
        }
    }

    public void click(double px, double py) {
        if (overClose(px, py)) {
            close();
            return;
        }
        if (clickSearch(px, py, search)) {
            return;
        }
        for (Object[] it : sideItems) {
            float[] r = (float[]) it[1];
            if (hit(px, py, r[0], r[1], r[2], r[3])) {
                choose((String) it[0]);
                return;
            }
        }
        if (folderPill != null && hit(px, py, folderPill[0], folderPill[1], folderPill[2], folderPill[3])) {
            folderFlash.snap(1);
            folderFlash.to(0, Motion.FLASH, Motion.Curve.EASE_OUT);
            links.openFolder().run();
            return;
        }
        if (findPill != null && hit(px, py, findPill[0], findPill[1], findPill[2], findPill[3])) {
            links.findNew().run();
            return;
        }
        float headBottom = body[1] + dp(HEAD_H);
        if (!hit(px, py, body[0] - dp(8), headBottom, body[2] + dp(16), body[1] + body[3] - headBottom)) {
            return;
        }
        for (Object[] h : hits) {
            float[] r = (float[]) h[1];
            if (!hit(px, py, r[0], r[1], r[2], r[3])) {
                continue;
            }
            if (h[0] instanceof Well well) {
                sliding = well;
                slid = false;
                slide(px);
            } else if (h[0] instanceof VideoPresets p) {
                presets.apply(p);
            } else if (h[0] instanceof Object[] chip) {
                VideoCatalogue.Row row = (VideoCatalogue.Row) chip[0];
                String value = (String) chip[1];
                if (!value.equals(row.binding().read())) {
                    row.binding().write(value);
                    changed(row);
                }
            } else if (h[0] instanceof VideoCatalogue.Row row) {
                switch (row.control()) {
                    case SWITCH -> {
                        row.binding().write(Boolean.toString(!"true".equals(row.binding().read())));
                        if (row.id().equals("shaders")) {
                            rebuildShaders();
                        }
                        changed(row);
                    }
                    case PACK -> {
                        if (!"true".equals(row.binding().read())) {
                            row.binding().write("true");
                            changed(row);
                        }
                    }
                    case ACTION -> {
                        if (row.commit() != null) {
                            row.commit().run();
                        }
                    }
                    default -> {
                    }
                }
            }
            return;
        }
    }

    private static double current(VideoCatalogue.Row row) {
        try {
            return Double.parseDouble(row.binding().read());
        } catch (NumberFormatException e) {
            return row.min();
        }
    }

    private void slide(double px) {
        double frac = (px - sliding.x()) / Math.max(1, sliding.w());
        Double v = sliderValue(sliding.row(), frac, current(sliding.row()));
        if (v != null) {
            double step = sliding.row().step() > 0 ? sliding.row().step() : 1;
            sliding.row().binding().write(step == Math.rint(step) ? Long.toString(Math.round(v)) : Double.toString(v));
            slid = true;
        }
    }

    @Override
    public void drag(double px, double py, boolean shift) {
        if (sliding != null) {
            slide(px);
        }
    }

    /** Release after a slider moved: the preset becomes "custom" and the options are saved. */
    @Override
    public void release(double px, double py) {
        if (sliding != null && slid) {
            if (sliding.row().commit() != null) {
                sliding.row().commit().run();
            }
            presets.markCustom();
            presets.save();
        }
        sliding = null;
        slid = false;
    }

    /** The wheel scrolls the body 40 dp a notch while the pointer is over it. */
    @Override
    public void scroll(double px, double py, double notches) {
        if (hit(px, py, body[0] - dp(8), body[1], body[2] + dp(16), body[3])) {
            scroll = (float) Math.max(0, Math.min(maxScroll, scroll - notches * dp(40)));
        }
    }

    public float scrollOffset() {
        return scroll;
    }

    /** The centre of a row's control in the last frame (a switch, the "Open" button, a pack row), or null. */
    public float[] switchPoint(String rowId) {
        for (Object[] h : hits) {
            if (h[0] instanceof VideoCatalogue.Row r && r.id().equals(rowId)) {
                float[] b = (float[]) h[1];
                return new float[] {b[0] + b[2] / 2, b[1] + b[3] / 2};
            }
        }
        return null;
    }

    /** A slider's well of the last frame as {x, centre y, width}, or null. */
    public float[] well(String rowId) {
        for (Object[] h : hits) {
            if (h[0] instanceof Well w && w.row().id().equals(rowId)) {
                float[] r = (float[]) h[1];
                return new float[] {w.x(), r[1] + r[3] / 2, w.w()};
            }
        }
        return null;
    }

    /** Whether the Shaders group's switch is on. */
    private boolean shadersOn() {
        return rows("Shaders").stream().anyMatch(r -> r.id().equals("shaders") && "true".equals(r.binding().read()));
    }

    private void changed(VideoCatalogue.Row row) {
        boolean tagged = groups.stream().anyMatch(gr -> gr.tag() != null && gr.rows().contains(row));
        if (!tagged) {
            presets.markCustom();
            presets.save();
        }
    }

    /** A slider value for a fraction of its well: snapped to the step, clamped; null within a quarter step. */
    public static Double sliderValue(VideoCatalogue.Row row, double frac, double current) {
        double f = Math.max(0, Math.min(1, frac));
        double v = row.min() + f * (row.max() - row.min());
        double step = row.step() > 0 ? row.step() : 1;
        v = Math.max(row.min(), Math.min(row.max(), Math.round(v / step) * step));
        return Math.abs(v - current) > step / 4 ? v : null;
    }

    @Override
    public void paint(Graphics2D g) {
        hits.clear();
        paintFrame(g, "VIDEO SETTINGS");
        boolean searching = !query.isEmpty();
        float alpha = (float) tween("side:dim", searching ? 0.4 : 1, Motion.HOVER, Motion.Curve.EASE_OUT);
        sideLabel(g, "Video settings", wx + dp(28), wy + dp(Chrome.TITLE_BAR) + dp(12), alpha);
        for (Object[] it : sideItems) {
            float[] r = (float[]) it[1];
            boolean on = it[0].equals(active) && !searching;
            sideItem(g, (String) it[0], r[0], r[1], r[2], r[3], hover("side:" + it[0], r[0], r[1], r[2], r[3]),
                    tween("active:" + it[0], on ? 1 : 0, Motion.HOVER, Motion.Curve.EASE_OUT), alpha);
        }
        searchField(g, search[0], search[1], search[2], query,
                search[2] >= dp(360) ? "Search video settings\u2026" : "Search\u2026", true);
        float x = body[0];
        float w = body[2];
        List<VideoCatalogue.Row> rows;
        String heading;
        String sub;
        String tag = null;
        if (searching) {
            rows = results(query);
            heading = "Results";
            sub = rows.size() == 1 ? "1 setting matches \u201c" + query.trim() + "\u201d"
                    : rows.size() + " settings match \u201c" + query.trim() + "\u201d";
        } else if (active.equals("Presets")) {
            rows = null;
            heading = "Presets";
            sub = SUBLINES.get("Presets");
        } else {
            VideoCatalogue.Group gr = groups.stream().filter(x0 -> x0.label().equals(active)).findFirst()
                    .orElse(groups.get(0));
            rows = gr.rows();
            heading = gr.label();
            sub = SUBLINES.getOrDefault(gr.label(), "Every change applies live.");
            tag = gr.tag();
        }
        float y = body[1];
        Typeface.drawCentered(g, Typeface.medium(dp(22), 0), heading, x, y + dp(12.6), Ink.HEADING, false);
        folderPill = null;
        findPill = null;
        if (!searching && active.equals("Shaders")) {
            paintPills(g, x + w, y);
        } else if (tag != null) {
            tag(g, tag, x + w, y, dp(24));
        }
        Font subFont = Typeface.regular(dp(14), 0);
        Typeface.drawCentered(g, subFont, Typeface.fit(subFont, sub, w), x, y + dp(25.3 + 6 + 10.8),
                Ink.fade(Ink.SUBTITLE, 0.5), false);
        y += dp(25.3 + 6 + 21.7 + 14) + dp(6);
        if (rows == null) {
            paintPresets(g, x, y, w);
        } else if (rows.isEmpty()) {
            Ink.card(g, x, y, w, dp(72), dp(20), hairline());
            Typeface.drawCentered(g, Typeface.regular(dp(13), 0), "No setting matches \u201c" + query.trim() + "\u201d.",
                    x + dp(20), y + dp(28), Ink.SUBTITLE, false);
            Typeface.drawCentered(g, Typeface.regular(dp(12), 0),
                    "Search covers every group \u2014 presets live in the sidebar.", x + dp(20), y + dp(50),
                    Ink.TEXT_LOW, false);
        } else {
            paintRows(g, rows, x, y, w);
        }
        closeHover.to(overClose(mouseX, mouseY) ? 1 : 0, Motion.HOVER, Motion.Curve.EASE);
        paintClose(g);
    }

    /** "Find new" and, rightmost, "Open folder", right-aligned on the heading line. */
    private void paintPills(Graphics2D g, float right, float top) {
        Font f = Typeface.regular(dp(13), 0);
        float h = dp(36);
        float fw = Typeface.width(g, f, "Open folder") + dp(24);
        float nw = Typeface.width(g, f, "Find new") + dp(24);
        float py = top + dp(12.6) - h / 2;
        folderPill = new float[] {right - fw, py, fw, h};
        findPill = new float[] {right - fw - dp(8) - nw, py, nw, h};
        double fh = hover("pill:folder", folderPill[0], py, fw, h);
        int fill = Ink.lerp(Ink.lerp(Ink.BTN, Ink.BTN_HOVER, fh), Ink.BTN_PRESS, folderFlash.value());
        Ink.fillPill(g, folderPill[0], py, fw, h, fill);
        Ink.strokePill(g, folderPill[0], py, fw, h, hairline(), Ink.BORDER);
        Typeface.drawCentered(g, f, "Open folder", folderPill[0] + fw / 2, py + h / 2,
                Ink.lerp(Ink.BTN_TEXT, Ink.BTN_TEXT_HOVER, fh), true);
        double nh = hover("pill:find", findPill[0], py, nw, h);
        Ink.fillPill(g, findPill[0], py, nw, h, Ink.lerp(Ink.BTN, Ink.BTN_HOVER, nh));
        Ink.strokePill(g, findPill[0], py, nw, h, hairline(), Ink.BORDER);
        Typeface.drawCentered(g, f, "Find new", findPill[0] + nw / 2, py + h / 2,
                Ink.lerp(Ink.BTN_TEXT, Ink.BTN_TEXT_HOVER, nh), true);
    }

    /** The search field as {x, y, w, h}. */
    public float[] searchRect() {
        return search.clone();
    }

    /** The folder and "Find new" pills of the last frame as {x, y, w, h}, or null outside the Shaders section. */
    public float[] folderPill() {
        return folderPill;
    }

    public float[] findPill() {
        return findPill;
    }

    private void paintPresets(Graphics2D g, float x, float y, float w) {
        groupTitle(g, presets.summary(), x, y);
        float top = y + dp(26.8);
        int cols = w >= dp(840) ? 4 : w >= dp(340) ? 2 : 1;
        float gap = dp(14);
        float cw = (w - gap * (cols - 1)) / cols;
        float ch = dp(96);
        List<VideoPresets> list = presets.values();
        for (int i = 0; i < list.size(); i++) {
            VideoPresets p = list.get(i);
            float cx = x + (i % cols) * (cw + gap);
            float cy = top + (i / cols) * (ch + gap);
            boolean stored = p == presets.stored();
            double hv = hover("preset:" + p.key(), cx, cy, cw, ch);
            Ink.card(g, cx, cy, cw, ch, dp(20), hairline(), stored ? Ink.CARD_HOVER : Ink.lerp(Ink.CARD, Ink.CARD_HOVER,
                    hv));
            Font title = Typeface.medium(dp(14), 0);
            Typeface.drawCentered(g, title, Typeface.fit(title, p.label(), cw - dp(32)), cx + dp(16), cy + dp(22),
                    stored ? Ink.HEADING : Ink.lerp(Ink.TEXT_MID, Ink.HEADING, hv), false);
            if (stored) {
                tag(g, "Active", cx + cw - dp(12), cy + dp(13), dp(22));
            }
            Font small = Typeface.regular(dp(12), 0);
            Typeface.drawCentered(g, small, Typeface.fit(small, p.tagline(), cw - dp(32)), cx + dp(16), cy + dp(44),
                    Ink.TEXT_MID, false);
            Font med = Typeface.medium(dp(12), 0);
            Typeface.drawCentered(g, med, Typeface.fit(med, p.summary(presets.tier()), cw - dp(32)), cx + dp(16),
                    cy + dp(72), stored ? Ink.TEXT_HI : Ink.TEXT_MID, false);
            hits.add(new Object[] {p, new float[] {cx, cy, cw, ch}});
        }
    }

    private static float rowHeight(VideoCatalogue.Row r) {
        return r.control() == VideoCatalogue.Control.PACK || r.control() == VideoCatalogue.Control.NOTE ? 40 : 52;
    }

    private void paintRows(Graphics2D g, List<VideoCatalogue.Row> rows, float x, float y, float w) {
        float total = 16;
        for (VideoCatalogue.Row r : rows) {
            total += rowHeight(r);
        }
        float bottom = body[1] + body[3];
        maxScroll = Math.max(0, dp(total) + dp(4) - (bottom - y));
        scroll = Math.min(scroll, maxScroll);
        java.awt.Shape clip = g.getClip();
        g.clipRect((int) (x - dp(8)), (int) y, (int) (w + dp(16)), (int) Math.ceil(bottom - y));
        float top = y;
        y -= scroll;
        Ink.card(g, x, y, w, dp(total), dp(20), hairline());
        float ry = y + dp(8);
        boolean first = true;
        Font label = Typeface.medium(dp(14), 0);
        Font note = Typeface.regular(dp(12), 0);
        for (VideoCatalogue.Row r : rows) {
            float h = dp(rowHeight(r));
            if (ry > bottom) {
                break;
            }
            if (ry + h < top) {
                ry += h;
                first = false;
                continue;
            }
            if (!first) {
                Ink.fillRound(g, x + dp(8), ry, w - dp(16), hairline(), 0, Ink.BORDER);
            }
            first = false;
            double hv = ry + h > top ? hover("row:" + r.id(), x, Math.max(ry, top), w, ry + h - Math.max(ry, top)) : 0;
            if (hv > 0.003) {
                Ink.fillRound(g, x + dp(6), ry, w - dp(12), h, dp(10), Ink.fade(Ink.ROW_HOVER, hv));
            }
            float right = x + w - dp(20);
            float labelEnd = right;
            switch (r.control()) {
                case SWITCH -> {
                    float sx = right - dp(Chrome.SWITCH_W);
                    Chrome.toggle(g, sx, ry + (h - dp(Chrome.SWITCH_H)) / 2, s, knob(r), 0, hairline());
                    hits.add(new Object[] {r, new float[] {sx, ry, dp(Chrome.SWITCH_W), h}});
                    labelEnd = sx - dp(12);
                }
                case CHIPS -> {
                    Font f = Typeface.regular(dp(12), 0);
                    float cx = right;
                    String current = r.binding().read();
                    boolean matched = false;
                    for (int i = r.chips().size() - 1; i >= 0; i--) {
                        VideoCatalogue.Chip c = r.chips().get(i);
                        float cw = Typeface.width(g, f, c.label()) + dp(24);
                        cx -= cw;
                        boolean on = c.value().equals(current);
                        matched |= on;
                        Chrome.choiceChip(g, cx, ry + (h - dp(28)) / 2, cw, dp(28), on, hairline());
                        Typeface.drawCentered(g, f, c.label(), cx + cw / 2, ry + h / 2, Chrome.choiceLabel(on), true);
                        hits.add(new Object[] {new Object[] {r, c.value()}, new float[] {cx, ry, cw, h}});
                        cx -= dp(8);
                    }
                    if (!matched && !current.isEmpty()) {
                        float cw = Typeface.width(g, f, "Custom") + dp(16);
                        cx -= cw;
                        Chrome.choiceChip(g, cx, ry + (h - dp(24)) / 2, cw, dp(24), true, hairline());
                        Typeface.drawCentered(g, f, "Custom", cx + cw / 2, ry + h / 2, Chrome.choiceLabel(true), true);
                    }
                    labelEnd = cx - dp(2);
                }
                case SLIDER -> {
                    float ww0 = dp(170);
                    float sx = right - ww0;
                    float sy = ry + (h - dp(24)) / 2;
                    Ink.fillRound(g, sx, sy, ww0, dp(24), dp(8), Ink.WELL);
                    double v;
                    try {
                        v = Double.parseDouble(r.binding().read());
                    } catch (NumberFormatException e) {
                        v = r.min();
                    }
                    double frac = r.max() > r.min() ? Math.max(0, Math.min(1, (v - r.min()) / (r.max() - r.min()))) : 0;
                    float fill = (float) (frac * ww0);
                    if (fill > 0) {
                        Ink.fillRound(g, sx, sy, fill, dp(24), dp(8), Ink.TABS_PILL);
                    }
                    float cap = Math.max(dp(5), Math.min(ww0 - dp(8), fill - dp(8)));
                    Ink.fillRound(g, sx + cap, sy + dp(5), dp(3), dp(14), dp(1.5), Ink.ON_FILL);
                    Typeface.drawCentered(g, Typeface.regular(dp(12), 0), r.display(), sx + dp(11), sy + dp(12),
                            Ink.TEXT_MID, false);
                    labelEnd = sx - dp(16);
                    hits.add(new Object[] {new Well(r, sx, ww0), new float[] {sx - dp(10), sy, ww0 + dp(20), dp(24)}});
                }
                case ACTION -> {
                    Font f = Typeface.regular(dp(13), 0);
                    float bw = Typeface.width(g, f, "Open") + dp(24);
                    float by = ry + (h - dp(28)) / 2;
                    double bh = hover("open:" + r.id(), right - bw, by, bw, dp(28));
                    Ink.fillRound(g, right - bw, by, bw, dp(28), dp(8), Ink.lerp(Ink.BTN, Ink.BTN_HOVER, bh));
                    Typeface.drawCentered(g, f, "Open", right - bw / 2, ry + h / 2,
                            Ink.lerp(Ink.BTN_TEXT, Ink.BTN_TEXT_HOVER, bh), true);
                    hits.add(new Object[] {r, new float[] {right - bw, by, bw, dp(28)}});
                    labelEnd = right - bw - dp(10);
                }
                case PACK -> {
                    boolean selected = "true".equals(r.binding().read());
                    float d = dp(14);
                    radioDot(g, x + dp(18), ry + (h - d) / 2, d, selected);
                    float tagW = 0;
                    if (selected && shadersOn()) {
                        tagW = tag(g, "Active", right + dp(20) - dp(14), ry + (h - dp(22)) / 2, dp(22));
                    }
                    Font f = Typeface.medium(dp(14), 0);
                    float nx = x + dp(18) + d + dp(12);
                    String name = IrisCompat.shown(r.label());
                    Typeface.drawCentered(g, f, Typeface.fit(f, name, x + w - dp(14) - tagW - dp(12) - nx), nx,
                            ry + h / 2, selected ? Ink.HEADING : Ink.TEXT_MID, false);
                    hits.add(new Object[] {r, new float[] {x, ry, w, h}});
                }
                default -> {
                }
            }
            if (r.control() == VideoCatalogue.Control.PACK) {
                // drawn with its control
            } else if (r.control() == VideoCatalogue.Control.NOTE) {
                Typeface.drawCentered(g, note, Typeface.fit(note, r.label(), w - dp(32)), x + dp(16), ry + h / 2,
                        Ink.TEXT_MID, false);
            } else {
                String text = Typeface.fit(label, r.label(), labelEnd - x - dp(16) - dp(16));
                float cy = r.note() == null || r.note().isEmpty() ? ry + h / 2 : ry + dp(17);
                Typeface.drawCentered(g, label, text, x + dp(16), cy, Ink.HEADING, false);
                if (text.equals(r.label()) && r.impact() > 0) {
                    float dx = x + dp(16) + Typeface.width(g, label, text) + dp(9);
                    for (int i = 0; i < r.impact(); i++) {
                        g.setColor(Ink.color(Ink.TEXT_LOW));
                        g.fill(new java.awt.geom.Ellipse2D.Float(dx + i * dp(3.2 + 2.6), cy - dp(1.6), dp(3.2),
                                dp(3.2)));
                    }
                }
                if (r.note() != null && !r.note().isEmpty()) {
                    Typeface.drawCentered(g, note, Typeface.fit(note, r.note(), labelEnd - x - dp(32)), x + dp(16),
                            ry + dp(34), Ink.TEXT_MID, false);
                }
            }
            ry += h;
        }
        g.setClip(clip);
    }
}
