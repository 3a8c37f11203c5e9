package dev.ostrel.client.slate;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.GradientPaint;
import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.geom.RoundRectangle2D;
import java.awt.image.BufferedImage;
import java.util.LinkedHashMap;
import java.util.Map;

/** The theme's colours and the drawing primitives built on the 2D canvas. */
public final class Ink {
    private Ink() {}

    public static final int BG = argb(255, 7, 7, 7);
    public static final int PANEL = argb(255, 18, 18, 18);
    public static final int SURFACE_TINT = argb(13, 217, 217, 217);
    public static final int CARD = argb(255, 29, 29, 29);
    public static final int CARD_HOVER = argb(255, 35, 35, 35);
    public static final int CARD_BORDER = argb(133, 44, 47, 54);
    public static final int SURFACE_1 = CARD;
    public static final int SURFACE_2 = CARD_HOVER;
    public static final int SURFACE_3 = argb(18, 255, 255, 255);
    public static final int SURFACE_HOVER = argb(26, 255, 255, 255);
    public static final int BORDER = argb(10, 255, 255, 255);
    public static final int BORDER_STRONG = CARD_BORDER;
    public static final int HEADING = argb(255, 255, 255, 255);
    public static final int TEXT_HI = argb(255, 251, 251, 251);
    public static final int SUBTITLE = argb(255, 202, 202, 202);
    public static final int TEXT_MID = argb(153, 251, 251, 251);
    public static final int TEXT_LOW = argb(102, 251, 251, 251);
    public static final int SEARCH_TEXT = argb(255, 86, 86, 86);
    public static final int TAG_TEXT = argb(255, 202, 204, 210);
    public static final int BTN = argb(8, 255, 255, 255);
    public static final int BTN_HOVER = argb(15, 255, 255, 255);
    public static final int BTN_ACTIVE = argb(18, 255, 255, 255);
    public static final int BTN_PRESS = argb(20, 255, 255, 255);
    public static final int BTN_TEXT = argb(128, 251, 251, 251);
    public static final int BTN_TEXT_HOVER = argb(179, 251, 251, 251);
    public static final int BTN_TEXT_DISABLED = argb(77, 251, 251, 251);
    public static final int BTN_DISABLED = argb(5, 255, 255, 255);
    public static final int ROW_HOVER = argb(8, 255, 255, 255);
    public static final int ICON_TILE_RING = argb(15, 255, 255, 255);
    public static final int CHIP_BG = argb(10, 255, 255, 255);
    public static final int CHIP_LINE = argb(5, 255, 255, 255);
    public static final int CHIP_TOP = argb(10, 255, 255, 255);
    public static final int TABS_BAR = argb(255, 28, 28, 28);
    public static final int TABS_PILL = argb(255, 73, 73, 73);
    public static final int PILL_TOP = argb(41, 255, 255, 255);
    public static final int TABS_TEXT = argb(128, 239, 239, 239);
    public static final int TABS_TEXT_HOVER = argb(191, 239, 239, 239);
    public static final int TABS_TEXT_ACTIVE = argb(255, 239, 239, 239);
    public static final int PILL_BG = CARD;
    public static final int PILL_FG = argb(255, 255, 255, 255);
    public static final int ON_FILL = TABS_TEXT_ACTIVE;
    public static final int ON_INK = CARD;
    public static final int TIP_HOVER = argb(255, 32, 32, 32);
    public static final int TIP_TEXT = argb(255, 227, 227, 227);
    public static final int PLATE = argb(242, 24, 24, 24);
    public static final int ICON_FG = argb(153, 237, 237, 237);
    public static final int ICON_FG_HOVER = argb(255, 237, 237, 237);
    public static final int WELL = argb(18, 255, 255, 255);
    public static final int WELL_HOVER = argb(23, 255, 255, 255);
    public static final int TRACK = argb(26, 255, 255, 255);
    public static final int INPUT_FOCUS = argb(179, 78, 82, 92);
    public static final int DANGER = argb(255, 244, 91, 91);

    static final int GLOW_CACHE = 12;
    static final int SHADOW_CACHE = 16;
    private static final Map<String, BufferedImage> GLOWS = lru(GLOW_CACHE);
    private static final Map<String, BufferedImage> SHADOWS = lru(SHADOW_CACHE);

    private static Map<String, BufferedImage> lru(int max) {
        return new LinkedHashMap<>(16, 0.75f, true) {
            @Override
            protected boolean removeEldestEntry(Map.Entry<String, BufferedImage> e) {
                return size() > max;
            }
        };
    }

    // --- colours ---

    public static int argb(int a, int r, int g, int b) {
        return (clamp255(a) << 24) | ((r & 255) << 16) | ((g & 255) << 8) | (b & 255);
    }

    private static int clamp255(int v) {
        return Math.max(0, Math.min(255, v));
    }

    public static int lerp(int from, int to, double t) {
        double k = Math.max(0, Math.min(1, t));
        int out = 0;
        for (int shift = 0; shift <= 24; shift += 8) {
            int a = (from >>> shift) & 255;
            int b = (to >>> shift) & 255;
            out |= ((int) (a + (b - a) * k) & 255) << shift;
        }
        return out;
    }

    /** The colour with alpha round(a × 255). */
    public static int alpha(int colour, double a) {
        return (clamp255((int) Math.round(a * 255)) << 24) | (colour & 0xFFFFFF);
    }

    /** The colour's own alpha multiplied by f. */
    public static int fade(int colour, double f) {
        double k = Math.max(0, Math.min(1, f));
        int a = (int) (((colour >>> 24) & 255) * k);
        return (a << 24) | (colour & 0xFFFFFF);
    }

    public static Color color(int argb) {
        return new Color(argb, true);
    }

    // --- shapes ---

    public static void quality(Graphics2D g) {
        Typeface.hints(g);
    }

    public static Shape round(double x, double y, double w, double h, double r) {
        double d = Math.max(0, 2 * r);
        return new RoundRectangle2D.Double(x, y, w, h, d, d);
    }

    public static void fillRound(Graphics2D g, double x, double y, double w, double h, double r, int colour) {
        g.setColor(color(colour));
        g.fill(round(x, y, w, h, r));
    }

    /** A stroke kept inside the shape: inset by half its width, radius reduced by the same. */
    public static void strokeRound(Graphics2D g, double x, double y, double w, double h, double r, double width,
                                   int colour) {
        double i = width / 2;
        g.setColor(color(colour));
        g.setStroke(new BasicStroke((float) width));
        g.draw(round(x + i, y + i, w - width, h - width, Math.max(0, r - i)));
    }

    public static void fillPill(Graphics2D g, double x, double y, double w, double h, int colour) {
        fillRound(g, x, y, w, h, h / 2, colour);
    }

    public static void strokePill(Graphics2D g, double x, double y, double w, double h, double width, int colour) {
        strokeRound(g, x, y, w, h, h / 2, width, colour);
    }

    public static void topHighlight(Graphics2D g, double x, double y, double w, double h, double r, int hairline,
                                    int colour) {
        edgeGradient(g, x, y, w, h, r, hairline, colour, true);
    }

    public static void bottomShade(Graphics2D g, double x, double y, double w, double h, double r, int hairline,
                                   int colour) {
        edgeGradient(g, x, y, w, h, r, hairline, colour, false);
    }

    private static void edgeGradient(Graphics2D g, double x, double y, double w, double h, double r, int hairline,
                                     int colour, boolean top) {
        double sw = Math.max(1, hairline);
        double reach = Math.max(1, 0.45 * h);
        float y0 = (float) (top ? y : y + h);
        float y1 = (float) (top ? y + reach : y + h - reach);
        g.setPaint(new GradientPaint(0, y0, color(colour), 0, y1, color(colour & 0xFFFFFF)));
        g.setStroke(new BasicStroke((float) sw));
        double i = sw / 2;
        g.draw(round(x + i, y + i, w - sw, h - sw, Math.max(0, r - i)));
    }

    public static void card(Graphics2D g, double x, double y, double w, double h, double r, int hairline) {
        card(g, x, y, w, h, r, hairline, CARD);
    }

    /** A filled rounded card with its soft inner glow and a border. */
    public static void card(Graphics2D g, double x, double y, double w, double h, double r, int hairline, int fill) {
        fillRound(g, x, y, w, h, r, fill);
        int rw = (int) Math.round(w);
        int rh = (int) Math.round(h);
        if (rw > 0 && rh > 0) {
            BufferedImage glow = glow(rw, rh, (int) Math.round(r), hairline);
            g.drawImage(glow, (int) Math.round(x), (int) Math.round(y), null);
        }
        strokeRound(g, x, y, w, h, r, Math.max(1, hairline), CARD_BORDER);
    }

    static double phi(double x) {
        return 0.5 * (1 + Math.tanh(0.7978846 * (x + 0.044715 * x * x * x)));
    }

    static synchronized BufferedImage glow(int w, int h, int r, int hairline) {
        String key = w + "x" + h + "r" + r + "h" + Math.round(4.0 * hairline);
        BufferedImage img = GLOWS.get(key);
        if (img != null) {
            return img;
        }
        img = new BufferedImage(w, h, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = img.createGraphics();
        try {
            quality(g);
            g.setClip(round(0, 0, w, h, r));
            double sigma = 25.0 * hairline;
            for (int i = 0; i < 2.5 * sigma; i++) {
                double a = 0.02 * (1 - phi((i + 0.5) / sigma)) * 255;
                if (a < 0.15) {
                    break;
                }
                double inset = 0.5 + i;
                Shape ring = round(inset, inset, w - 2 * inset, h - 2 * inset, Math.max(0, r - inset));
                int whole = (int) Math.floor(a);
                double frac = a - whole;
                if (frac >= 0.97) {
                    whole++;
                }
                g.setStroke(new BasicStroke(1f));
                g.setColor(new Color(255, 255, 255, clamp255(whole)));
                g.draw(ring);
                if (frac > 0.03 && frac < 0.97) {
                    float phase = (float) (((i * 2.618034) % 1) * 4);
                    g.setStroke(new BasicStroke(1f, BasicStroke.CAP_BUTT, BasicStroke.JOIN_MITER, 10f,
                            new float[] {(float) (4 * frac), (float) (4 * (1 - frac))}, phase));
                    g.setColor(new Color(255, 255, 255, 1));
                    g.draw(ring);
                }
            }
        } finally {
            g.dispose();
        }
        GLOWS.put(key, img);
        return img;
    }

    static synchronized int glowCacheSize() {
        return GLOWS.size();
    }

    public static void plate(Graphics2D g, double x, double y, double w, double h, double r, int hairline) {
        plate(g, x, y, w, h, r, hairline, true);
    }

    /** The plate of tooltips, hints and HUD widgets, with a cached soft drop shadow. */
    public static void plate(Graphics2D g, double x, double y, double w, double h, double r, int hairline,
                             boolean shadow) {
        if (shadow && w > 0 && h > 0) {
            int pad = (int) Math.ceil(16 * Math.max(1, hairline));
            BufferedImage img = shadow((int) Math.round(w), (int) Math.round(h), (int) Math.round(r), hairline);
            g.drawImage(img, (int) Math.round(x) - pad, (int) Math.round(y + hairline) - pad, null);
        }
        fillRound(g, x, y, w, h, r, PLATE);
        double sw = Math.max(1, hairline);
        strokeRound(g, x, y, w, h, r, sw, argb(15, 0, 0, 0));
        strokeRound(g, x, y, w, h, r, sw, argb(20, 196, 196, 196));
        topHighlight(g, x, y, w, h, r, hairline, argb(10, 255, 255, 255));
        bottomShade(g, x, y, w, h, r, hairline, argb(15, 0, 0, 0));
    }

    private static synchronized BufferedImage shadow(int w, int h, int r, int hairline) {
        String key = w + "x" + h + "r" + r + "h" + Math.round(4.0 * hairline);
        BufferedImage img = SHADOWS.get(key);
        if (img != null) {
            return img;
        }
        double spread = 16 * Math.max(1, hairline);
        int pad = (int) Math.ceil(spread);
        img = new BufferedImage(w + 2 * pad, h + 2 * pad, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = img.createGraphics();
        try {
            quality(g);
            for (int i = (int) Math.floor(spread); i >= 1; i--) {
                double k = 1 - i / spread;
                g.setColor(new Color(0, 0, 0, clamp255((int) Math.round(0.075 * k * k * 255))));
                g.fill(round(pad - i, pad - i, w + 2.0 * i, h + 2.0 * i, r + i));
            }
        } finally {
            g.dispose();
        }
        SHADOWS.put(key, img);
        return img;
    }

    public static void chip(Graphics2D g, double x, double y, double w, double h, int hairline) {
        fillPill(g, x, y, w, h, CHIP_BG);
        strokePill(g, x, y, w, h, Math.max(1, hairline), CHIP_LINE);
        topHighlight(g, x, y, w, h, h / 2, hairline, CHIP_TOP);
    }
}
