package dev.ostrel.client.slate;

import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.ScreenPort;
import java.awt.Graphics2D;
import java.awt.geom.Path2D;

/**
 * The floating-window screens' base: the measured window, the title bar with its close button, and the
 * sidebar, search field and pill pieces they share. Rectangles are in framebuffer pixels.
 */
public abstract class SlateWindow extends SlateScreen {
    public static final float MIN_W = 720, MIN_H = 480, MAX_W = 1760, MARGIN_W = 160, MARGIN_H = 120,
            EDGE_W = 32, EDGE_H = 24, MIN_CONTENT_W = 752, MIN_CONTENT_H = 504;
    public static final float SIDEBAR_W = 168, ITEM_H = 34, ITEM_GAP = 2, LABEL_BLOCK = 24.8f, SEARCH_H = 42;

    protected float wx;
    protected float wy;
    protected float ww;
    protected float wh;
    protected final Motion.Tween closeHover = new Motion.Tween(0);
    protected String query = "";
    /** Hover, switch and panel tweens by control key; each starts where its control stands when first drawn. */
    private final java.util.Map<String, Motion.Tween> tweens = new java.util.HashMap<>();
    /** The pointer of the last frame (framebuffer pixels); off the window until the first move. */
    protected double mouseX = -1;
    protected double mouseY = -1;

    /** A control's tween aimed at {@code target}; a new one stands at the target at once. */
    protected final double tween(String key, double target, float seconds, Motion.Curve curve) {
        Motion.Tween t = tweens.get(key);
        if (t == null) {
            t = new Motion.Tween(target);
            tweens.put(key, t);
        } else {
            t.to(target, seconds, curve);
        }
        return t.value();
    }

    /** The hover of a rectangle under the pointer, easing over 0.15 s. */
    protected final double hover(String key, float x, float y, float w, float h) {
        return tween("hover:" + key, hit(mouseX, mouseY, x, y, w, h) ? 1 : 0, Motion.HOVER, Motion.Curve.EASE);
    }

    /** Where the pointer is this frame; hovers follow it on the next paint. */
    public void pointer(double x, double y) {
        mouseX = x;
        mouseY = y;
    }

    /** Leaving the screen: every tween is dropped and the motion clock is reset. */
    protected final void dropTweens() {
        tweens.clear();
        Motion.reset();
    }

    public String query() {
        return query;
    }

    /** Runs after every edit of the search query (re-layout, scroll reset, sidebar dimming). */
    protected void queryChanged() {}

    protected final void setQuery(String q) {
        query = q;
        queryChanged();
    }

    /** A typed character the chat allows is appended to the query. */
    public void charTyped(char c) {
        if (allowedChar(c)) {
            setQuery(query + c);
        }
    }

    /** Backspace drops the last character, with Ctrl the whole query; nothing on an empty one. */
    public void backspace(boolean ctrl) {
        if (!query.isEmpty()) {
            setQuery(ctrl ? "" : query.substring(0, query.length() - 1));
        }
    }

    /** The paste shortcut appends the clipboard's printable characters. */
    public void paste(String clip) {
        String add = pasteFilter(clip == null ? "" : clip);
        if (!add.isEmpty()) {
            setQuery(query + add);
        }
    }

    /** Esc empties a running search, else closes the window. */
    public void escape() {
        if (!query.isEmpty()) {
            setQuery("");
        } else {
            close();
        }
    }

    /** The search keys: Esc, Backspace (Ctrl: all of it) and the paste shortcut. */
    public void key(int key, boolean ctrl, boolean shift, double x, double y) {
        switch (key) {
            case ScreenPort.KEY_ESCAPE -> escape();
            case ScreenPort.KEY_BACKSPACE -> backspace(ctrl);
            case ScreenPort.KEY_V -> {
                if (ctrl) {
                    paste(Platform.get().clipboard().text().orElse(""));
                }
            }
            default -> {
            }
        }
    }

    public void typed(char c) {
        charTyped(c);
    }

    /** Leaves the window for whatever comes after it. */
    protected abstract void close();

    /** Measures the window for a framebuffer and GUI scale: the menu factor, then the centred rectangle. */
    public void measureWindow(int fbWidth, int fbHeight, int gui) {
        fbW = fbWidth;
        fbH = fbHeight;
        guiScale = Math.max(1, gui);
        s = UiScale.menu(fbW, fbH, guiScale, MIN_CONTENT_W, MIN_CONTENT_H);
        ww = Math.min(dp(MAX_W), Math.min(fbW - dp(EDGE_W), Math.max(dp(MIN_W), fbW - dp(MARGIN_W))));
        wh = Math.min(fbH - dp(EDGE_H), Math.max(dp(MIN_H), fbH - dp(MARGIN_H)));
        wx = (fbW - ww) / 2;
        wy = (fbH - wh) / 2;
    }

    public float[] windowRect() {
        return new float[] {wx, wy, ww, wh};
    }

    /** The close button's square: 32 dp, 10 dp inside the right edge, centred in the title bar. */
    public float[] closeRect() {
        float size = dp(Chrome.CONTROL);
        return new float[] {wx + ww - dp(10) - size, wy + (dp(Chrome.TITLE_BAR) - size) / 2, size, size};
    }

    public boolean overClose(double px, double py) {
        float[] r = closeRect();
        return hit(px, py, r[0], r[1], r[2], r[3]);
    }

    /** The window with its shadow, and the title bar's left side: the mark and the title in tracked capitals. */
    protected void paintFrame(Graphics2D g, String title) {
        Chrome.window(g, wx, wy, ww, wh, dp(Chrome.WINDOW_RADIUS), (int) dp(Chrome.WINDOW_SHADOW), 2, hairline());
        float mark = dp(17);
        float cy = wy + dp(Chrome.TITLE_BAR) / 2;
        logoMark(g, wx + dp(20), cy - mark / 2, mark, Ink.HEADING);
        Typeface.drawCentered(g, Typeface.semibold(dp(13), 0.28f), title, wx + dp(20) + mark + dp(9), cy,
                Ink.HEADING, false);
    }

    protected void paintClose(Graphics2D g) {
        float[] r = closeRect();
        Chrome.closeButton(g, r[0], r[1], s, closeHover.value(), hairline());
    }

    /** The product's mark: two slanted strokes of a design box of 100 units, scaled to {@code size}. */
    public static void logoMark(Graphics2D g, double x, double y, double size, int colour) {
        double k = size / 100.0;
        Path2D a = new Path2D.Double();
        a.moveTo(x + 8 * k, y + 92 * k);
        a.lineTo(x + 46 * k, y + 8 * k);
        a.lineTo(x + 64 * k, y + 8 * k);
        a.lineTo(x + 30 * k, y + 92 * k);
        a.closePath();
        Path2D b = new Path2D.Double();
        b.moveTo(x + 48 * k, y + 92 * k);
        b.lineTo(x + 76 * k, y + 30 * k);
        b.lineTo(x + 94 * k, y + 30 * k);
        b.lineTo(x + 70 * k, y + 92 * k);
        b.closePath();
        g.setColor(Ink.color(colour));
        g.fill(a);
        g.fill(b);
    }

    /** A sidebar group label in semibold capitals at its top. */
    protected void sideLabel(Graphics2D g, String text, float x, float top, float alpha) {
        var font = Typeface.semibold(dp(10.5), 0.09f);
        var lm = font.getLineMetrics(text, g.getFontRenderContext());
        Typeface.draw(g, font, text.toUpperCase(java.util.Locale.ROOT), x + dp(12), top + lm.getAscent() + dp(6),
                Ink.fade(Ink.TEXT_LOW, alpha));
    }

    /** A sidebar item: a pill that lights with hover and active, its label medium when active. */
    protected void sideItem(Graphics2D g, String label, float x, float y, float w, float h, double hover,
                            double active, float alpha) {
        int fill = Ink.lerp(Ink.lerp(0x00FFFFFF, Ink.BTN_HOVER, hover), Ink.TABS_PILL, active);
        if ((fill >>> 24) > 0) {
            Ink.fillRound(g, x, y, w, h, dp(10), Ink.fade(fill, alpha));
        }
        if (active > 0.01) {
            Ink.topHighlight(g, x, y, w, h, dp(10), hairline(), Ink.fade(Ink.PILL_TOP, active * alpha));
        }
        int text = Ink.lerp(Ink.lerp(Ink.TABS_TEXT, Ink.TABS_TEXT_HOVER, hover), Ink.TABS_TEXT_ACTIVE, active);
        var font = active > 0.5 ? Typeface.medium(dp(13), 0) : Typeface.regular(dp(13), 0);
        Typeface.drawCentered(g, font, Typeface.fit(font, label, w - dp(24)), x + dp(12), y + h / 2,
                Ink.fade(text, alpha), false);
    }

    /** The search field: a well with the query or its placeholder, the caret, and a clear cross with a query. */
    protected void searchField(Graphics2D g, float x, float y, float w, String query, String placeholder,
                               boolean caret) {
        float h = dp(SEARCH_H);
        Ink.fillRound(g, x, y, w, h, dp(12), Ink.WELL);
        Ink.strokeRound(g, x, y, w, h, dp(12), hairline(), query.isEmpty() ? Ink.BORDER : Ink.INPUT_FOCUS);
        float cx = x + dp(16);
        float cy = y + h / 2;
        g.setStroke(new java.awt.BasicStroke(Math.max(1f, 1.4f * s)));
        g.setColor(Ink.color(Ink.TEXT_LOW));
        g.draw(new java.awt.geom.Ellipse2D.Double(cx, cy - dp(6), dp(10), dp(10)));
        g.draw(new java.awt.geom.Line2D.Double(cx + dp(8.5), cy + dp(2.5), cx + dp(12), cy + dp(6)));
        var font = Typeface.regular(dp(Typeface.INPUT), 0);
        float tx = cx + dp(22);
        float room = w - (tx - x) - dp(40);
        if (query.isEmpty()) {
            Typeface.drawCentered(g, font, Typeface.fit(font, placeholder, room), tx, cy, Ink.TEXT_LOW, false);
        } else {
            String shown = Typeface.fit(font, query, room);
            Typeface.drawCentered(g, font, shown, tx, cy, Ink.TEXT_HI, false);
            if (caret) {
                float cw = Typeface.width(g, font, shown);
                Ink.fillRound(g, tx + cw + dp(1), cy - dp(8), Math.max(1, dp(1.2)), dp(16), 0, Ink.TEXT_HI);
            }
            float[] c = clearRect(x, y, w);
            float m = c[0] + c[2] / 2;
            float n = c[1] + c[3] / 2;
            g.setColor(Ink.color(Ink.TEXT_MID));
            g.draw(new java.awt.geom.Line2D.Double(m - dp(4), n - dp(4), m + dp(4), n + dp(4)));
            g.draw(new java.awt.geom.Line2D.Double(m + dp(4), n - dp(4), m - dp(4), n + dp(4)));
        }
    }

    /** The clear button of a search field at (x, y, w). */
    public float[] clearRect(float x, float y, float w) {
        float size = dp(24);
        return new float[] {x + w - dp(9) - size, y + (dp(SEARCH_H) - size) / 2, size, size};
    }

    /** A click on the search field at {x, y, w, h}: its clear button empties the query; the field swallows it. */
    protected final boolean clickSearch(double px, double py, float[] field) {
        if (!query.isEmpty()) {
            float[] c = clearRect(field[0], field[1], field[2]);
            if (hit(px, py, c[0], c[1], c[2], c[3])) {
                setQuery("");
                return true;
            }
        }
        return hit(px, py, field[0], field[1], field[2], field[3]);
    }

        /** A pill button with a centred label, its fill blending with hover. */
    protected void pillButton(Graphics2D g, String label, float x, float y, float w, float h, double hover) {
        Ink.fillPill(g, x, y, w, h, Ink.lerp(Ink.BTN, Ink.BTN_HOVER, hover));
        Ink.strokePill(g, x, y, w, h, hairline(), Ink.BORDER);
        Typeface.drawCentered(g, Typeface.regular(dp(Typeface.PILL), 0), label, x + w / 2, y + h / 2,
                Ink.lerp(Ink.BTN_TEXT, Ink.BTN_TEXT_HOVER, hover), true);
    }

    /** A radio dot of {@code d} at (x, y): a filled disc with a small inner dot when on, else a hairline ring. */
    protected void radioDot(Graphics2D g, float x, float y, float d, boolean on) {
        if (on) {
            g.setColor(Ink.color(Ink.ON_FILL));
            g.fill(new java.awt.geom.Ellipse2D.Float(x, y, d, d));
            g.setColor(Ink.color(Ink.ON_INK));
            g.fill(new java.awt.geom.Ellipse2D.Float(x + (d - dp(5)) / 2, y + (d - dp(5)) / 2, dp(5), dp(5)));
        } else {
            g.setColor(Ink.color(Ink.TEXT_LOW));
            g.setStroke(new java.awt.BasicStroke(hairline()));
            g.draw(new java.awt.geom.Ellipse2D.Float(x, y, d, d));
        }
    }

    /** A tag chip: text in medium 12 dp on the tab pill with its top highlight. */
    protected float tag(Graphics2D g, String text, float right, float top, float h) {
        var font = Typeface.medium(dp(12), 0);
        float w = Typeface.width(g, font, text) + dp(24);
        float x = right - w;
        Ink.fillPill(g, x, top, w, h, Ink.TABS_PILL);
        Ink.topHighlight(g, x, top, w, h, h / 2, hairline(), Ink.PILL_TOP);
        Typeface.drawCentered(g, font, text, x + w / 2, top + h / 2, Ink.TABS_TEXT_ACTIVE, true);
        return w;
    }

    /** Characters the chat allows: printable, not the section sign, not DEL. */
    public static boolean allowedChar(char c) {
        return c >= 32 && c != 127 && c != '\u00a7';
    }

    /** What a paste appends: every character of code 32 or more except 127. */
    public static String pasteFilter(String clip) {
        StringBuilder b = new StringBuilder();
        for (int i = 0; i < clip.length(); i++) {
            char c = clip.charAt(i);
            if (c >= 32 && c != 127) {
                b.append(c);
            }
        }
        return b.toString();
    }
}
