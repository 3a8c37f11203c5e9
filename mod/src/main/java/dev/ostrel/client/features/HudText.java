package dev.ostrel.client.features;

import dev.ostrel.client.slate.Ink;
import dev.ostrel.client.slate.Typeface;
import java.awt.Font;
import java.awt.Graphics2D;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** The text styles every HUD widget shares, with width caches for constant texts. */
public enum HudText {
    LABEL(2, 10.5f, 0.09f, Ink.TEXT_LOW, true),
    VALUE(2, 14f, -0.01f, Ink.TEXT_HI, false),
    DETAIL(1, 12f, 0, Ink.TEXT_HI, false),
    SUB(0, 10.5f, 0, Ink.TEXT_MID, false);

    private final int weight;
    private final float size;
    private final float tracking;
    private final int colour;
    private final boolean upper;
    private final Map<String, Float> widths = new ConcurrentHashMap<>();

    HudText(int weight, float size, float tracking, int colour, boolean upper) {
        this.weight = weight;
        this.size = size;
        this.tracking = tracking;
        this.colour = colour;
        this.upper = upper;
    }

    public Font font(float s) {
        return font(weight, size * s, tracking);
    }

    public static Font font(int weight, float px, float tracking) {
        return switch (weight) {
            case 0 -> Typeface.regular(px, tracking);
            case 1 -> Typeface.medium(px, tracking);
            default -> Typeface.semibold(px, tracking);
        };
    }

    public String shown(String text) {
        return upper ? text.toUpperCase(Locale.ROOT) : text;
    }

    /** Width at scale 1, in HUD units; constant texts are measured once. */
    public float width(String text) {
        if (text == null || text.isEmpty()) {
            return 0;
        }
        if (this == SUB) {
            return Typeface.width(null, font(1), shown(text));
        }
        Float w = widths.get(text);
        if (w == null) {
            if (widths.size() > 512) {
                widths.clear();
            }
            w = Typeface.width(null, font(1), shown(text));
            widths.put(text, w);
        }
        return w;
    }

    /** Draws the text from x with its vertical centre at cy, shortened to maxWidth when positive. */
    public void draw(Graphics2D g, String text, float x, float cy, float s, float maxWidth) {
        draw(g, text, x, cy, s, maxWidth, colour);
    }

    public void draw(Graphics2D g, String text, float x, float cy, float s, float maxWidth, int argb) {
        Font f = font(s);
        String t = shown(text);
        if (maxWidth > 0) {
            t = Typeface.fit(f, t, maxWidth);
        }
        Typeface.drawCentered(g, f, t, x, cy, argb, false);
    }

    /** Draws the text so that it ends at x. */
    public void drawRight(Graphics2D g, String text, float x, float cy, float s) {
        Font f = font(s);
        String t = shown(text);
        Typeface.drawCentered(g, f, t, x - Typeface.width(g, f, t), cy, colour, false);
    }

    public int colour() {
        return colour;
    }

    /** The widget plate at full size. */
    public static void plate(Graphics2D g, float w, float h, float s) {
        Ink.plate(g, 0, 0, w, h, 10 * s, Math.max(1, Math.round(s)));
    }

    /** A template of the same length as the digits of n, made of 4s ("444" for 3 digits). */
    public static String digits(long n) {
        int len = Long.toString(Math.abs(n)).length();
        return "4".repeat(len);
    }
}
