package dev.ostrel.client.slate;

import java.awt.Graphics2D;

/** What every toolkit screen shares: its scale factor and the dp, hairline and hit rules. */
public abstract class SlateScreen {
    protected int guiScale = 1;
    protected float s = 1;
    protected int fbW;
    protected int fbH;

    public float dp(double v) {
        return (float) (v * s);
    }

    public int hairline() {
        return hairline(s);
    }

    public static int hairline(float s) {
        return Math.max(1, Math.round(s));
    }

    /** Half-open: the left and top edges are inside, the right and bottom edges are not. */
    public static boolean hit(double px, double py, double x, double y, double w, double h) {
        return x <= px && px < x + w && y <= py && py < y + h;
    }

    /** A group title: regular 12 dp in the mid-emphasis colour with its ascent at top. */
    public void groupTitle(Graphics2D g, String text, float x, float top) {
        var font = Typeface.regular(dp(12), 0);
        var lm = font.getLineMetrics(text, g.getFontRenderContext());
        Typeface.draw(g, font, text, x, top + lm.getAscent(), Ink.TEXT_MID);
    }

    public float scale() {
        return s;
    }
}
