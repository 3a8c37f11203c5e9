package dev.ostrel.client.slate;

import java.awt.BasicStroke;
import java.awt.Graphics2D;
import java.awt.geom.Ellipse2D;
import java.awt.geom.Line2D;

/** Window chrome: window with shadow, switch, choice chip, close button, scrollbar and scroll fades. */
public final class Chrome {
    private Chrome() {}

    public static final float TITLE_BAR = 52, WINDOW_RADIUS = 20, WINDOW_SHADOW = 32, SWITCH_W = 36, SWITCH_H = 21,
            CONTROL = 32, FADE_BAND = 26;

    public static void window(Graphics2D g, double x, double y, double w, double h, double r, int shadow, int step,
                              int hairline) {
        for (int i = shadow; i >= 1; i -= Math.max(1, step)) {
            double k = 1 - i / (double) shadow;
            Ink.fillRound(g, x - i, y - i, w + 2.0 * i, h + 2.0 * i, r + i, Ink.alpha(0, 0.028 * k * k));
        }
        Ink.fillRound(g, x, y, w, h, r, Ink.BG);
        Ink.strokeRound(g, x, y, w, h, r, hairline, Ink.CARD_BORDER);
    }

    /** A switch: t 0 (off) to 1 (on), hover 0 to 1. */
    public static void toggle(Graphics2D g, double x, double y, float s, double t, double hover, int hairline) {
        double w = SWITCH_W * s;
        double h = SWITCH_H * s;
        int off = Ink.lerp(Ink.SURFACE_3, Ink.argb(23, 255, 255, 255), hover);
        Ink.fillPill(g, x, y, w, h, Ink.lerp(off, Ink.ON_FILL, t));
        Ink.topHighlight(g, x, y, w, h, h / 2, hairline, Ink.fade(Ink.PILL_TOP, 0.37 * (1 - t)));
        double knob = 15 * s;
        double kx = x + 3 * s + 15 * s * t;
        double ky = y + (h - knob) / 2;
        g.setColor(Ink.color(Ink.lerp(Ink.argb(128, 251, 251, 251), Ink.ON_INK, t)));
        g.fill(new Ellipse2D.Double(kx, ky, knob, knob));
    }

    public static void choiceChip(Graphics2D g, double x, double y, double w, double h, boolean on, int hairline) {
        if (on) {
            Ink.fillPill(g, x, y, w, h, Ink.ON_FILL);
        } else {
            Ink.chip(g, x, y, w, h, hairline);
        }
    }

    public static int choiceLabel(boolean on) {
        return on ? Ink.ON_INK : Ink.TAG_TEXT;
    }

    public static void closeButton(Graphics2D g, double x, double y, float s, double hover, int hairline) {
        double size = CONTROL * s;
        if (hover > 0.004) {
            g.setColor(Ink.color(Ink.fade(Ink.DANGER, hover)));
            g.fill(new Ellipse2D.Double(x, y, size, size));
        }
        double a = 12.5 * s;
        double b = 19.5 * s;
        g.setStroke(new BasicStroke(Math.max(1f, 1.1f * s), BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
        g.setColor(Ink.color(Ink.lerp(Ink.ICON_FG, 0xFFFFFFFF, hover)));
        g.draw(new Line2D.Double(x + a, y + a, x + b, y + b));
        g.draw(new Line2D.Double(x + b, y + a, x + a, y + b));
    }

    /** A scrollbar thumb, drawn only when the content is more than one pixel taller than the view. */
    public static boolean scrollbar(Graphics2D g, double xRight, double top, double view, double content,
                                    double offset, float s, double hover) {
        if (content <= view + 1) {
            return false;
        }
        double w = 8 * s;
        double thumb = Math.max(24 * s, view * view / content);
        double at = top + (view - thumb) * Math.max(0, Math.min(1, offset / (content - view)));
        Ink.fillRound(g, xRight - w, at, w, thumb, 4 * s, Ink.argb((int) Math.round(23 + 18 * hover), 255, 255, 255));
        return true;
    }

    public static void fadeBand(Graphics2D g, double x, double y, double w, double h, int ground, double r,
                                boolean top) {
        int clear = ground & 0xFFFFFF;
        g.setPaint(new java.awt.GradientPaint(0, (float) y, Ink.color(top ? ground : clear), 0, (float) (y + h),
                Ink.color(top ? clear : ground)));
        g.fill(r > 0 ? Ink.round(x, y, w, h, r) : new java.awt.geom.Rectangle2D.Double(x, y, w, h));
    }

    public static void scrollFade(Graphics2D g, double x, double viewTop, double w, double viewH, double offset,
                                  double maxOffset, int ground, double r, float s) {
        double band = FADE_BAND * s;
        if (offset > 1) {
            fadeBand(g, x, viewTop, w, band, ground, r, true);
        }
        if (offset < maxOffset - 1) {
            fadeBand(g, x, viewTop + viewH - band, w, band, ground, r, false);
        }
    }
}
