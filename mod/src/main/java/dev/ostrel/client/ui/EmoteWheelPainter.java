package dev.ostrel.client.ui;

import dev.ostrel.client.slate.Ink;
import dev.ostrel.client.slate.Typeface;
import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Font;
import java.awt.Graphics2D;
import java.awt.geom.Arc2D;
import java.awt.geom.Area;
import java.awt.geom.Ellipse2D;
import java.awt.geom.Line2D;

/** Paints the emote wheel's ring, sectors, dividers, labels and centre text (previews are drawn by the game). */
public final class EmoteWheelPainter {
    private EmoteWheelPainter() {}

    /** Paints around (cx, cy); {@code hover} holds each emote's hover value, {@code s} dp to pixels. */
    public static void paint(Graphics2D g, EmoteWheelModel w, float cx, float cy, float s, float[] hover,
                             float hairline) {
        int n = w.emotes().size();
        if (n == 0) {
            return;
        }
        double outer = w.outerRadius();
        double inner = w.innerRadius();
        Ellipse2D outerDisc = new Ellipse2D.Double(cx - outer, cy - outer, outer * 2, outer * 2);
        Ellipse2D innerDisc = new Ellipse2D.Double(cx - inner, cy - inner, inner * 2, inner * 2);
        Area ring = new Area(outerDisc);
        ring.subtract(new Area(innerDisc));
        g.setColor(new Color(Ink.PLATE, true));
        g.fill(ring);
        double sector = w.sectorDegrees();
        for (int i = 0; i < n; i++) {
            if (hover[i] <= 0.003) {
                continue;
            }
            // Java2D angles run counter-clockwise from 3 o'clock; ours clockwise from 12.
            double start = 90 - (i * sector - sector / 2);
            Area slice = new Area(new Arc2D.Double(outerDisc.getBounds2D(), start, -sector, Arc2D.PIE));
            slice.subtract(new Area(innerDisc));
            g.setColor(new Color(Ink.fade(Ink.SURFACE_3, hover[i]), true));
            g.fill(slice);
        }
        g.setStroke(new BasicStroke(hairline));
        g.setColor(new Color(Ink.BORDER_STRONG, true));
        g.draw(outerDisc);
        g.draw(innerDisc);
        if (n > 1) {
            g.setColor(new Color(Ink.BORDER, true));
            for (int i = 0; i < n; i++) {
                double a = Math.toRadians(i * sector - sector / 2);
                double ux = Math.sin(a);
                double uy = -Math.cos(a);
                g.draw(new Line2D.Double(cx + ux * inner, cy + uy * inner, cx + ux * outer, cy + uy * outer));
            }
        }
        Font regular = Typeface.regular(12 * s, 0);
        Font medium = Typeface.medium(12 * s, 0);
        int hovered = -1;
        for (int i = 0; i < n; i++) {
            double[] d = w.direction(i);
            String name = w.emotes().get(i).name();
            double half = Typeface.width(g, medium, name) / 2;
            double dist = EmoteWheelModel.labelDistance(d[0], d[1], half, 7 * s, outer, s);
            float x = (float) (cx + d[0] * dist);
            float y = (float) (cy + d[1] * dist);
            float t = hover[i];
            int colour = Ink.lerp(Ink.BTN_TEXT, Ink.TEXT_HI, t);
            if (t < 0.997) {
                Typeface.drawCentered(g, regular, name, x, y, Ink.fade(colour, 1 - t), true);
            }
            if (t > 0.003) {
                Typeface.drawCentered(g, medium, name, x, y, Ink.fade(colour, t), true);
            }
            if (i == w.hovered()) {
                hovered = i;
            }
        }
        if (hovered >= 0) {
            Typeface.drawCentered(g, regular, "release to play", cx, cy, Ink.TEXT_MID, true);
        } else {
            Typeface.drawCentered(g, Typeface.medium(16 * s, 0), "Emotes", cx, cy - 7 * s, Ink.TEXT_MID, true);
            Typeface.drawCentered(g, regular, "aim at an emote", cx, cy + 12 * s, Ink.TEXT_LOW, true);
        }
    }
}
