package dev.ostrel.client.slate;

import java.awt.Font;
import java.awt.FontFormatException;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.font.FontRenderContext;
import java.awt.font.TextAttribute;
import java.awt.font.TextLayout;
import java.awt.geom.AffineTransform;
import java.awt.geom.Rectangle2D;
import java.io.IOException;
import java.io.InputStream;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** The toolkit's type: the three Inter faces, derived fonts cached by size and tracking, measuring and fitting. */
public final class Typeface {
    private Typeface() {}

    public static final List<String> FACES = List.of("/assets/brunde/font/inter-regular.otf",
            "/assets/brunde/font/inter-medium.otf", "/assets/brunde/font/inter-semibold.otf");
    public static final String ELLIPSIS = "\u2026";

    /** Sizes in dp. */
    public static final float H1 = 24, H2 = 22, H3 = 16, INPUT = 15, ROW = 14, BODY = 13, PILL = 13, NOTE = 12,
            META_L = 12.5f, FINE = 11.5f, LABEL = 11, META = 10.5f, CHIP = 9.5f;

    static final int CACHE_LIMIT = 96;
    private static final FontRenderContext MEASURE = new FontRenderContext(new AffineTransform(), true, true);
    private static final Map<String, Font> CACHE = new ConcurrentHashMap<>();
    private static volatile Font[] faces;
    private static volatile int loaded;

    /** Reads the faces ahead of their first use; nothing when they are already there. */
    public static void warmUp() {
        faces();
    }

    /** How many faces are loaded (3 once read). */
    public static int loaded() {
        return loaded;
    }

    private static Font[] faces() {
        Font[] f = faces;
        if (f == null) {
            synchronized (Typeface.class) {
                f = faces;
                if (f == null) {
                    f = new Font[FACES.size()];
                    for (int i = 0; i < f.length; i++) {
                        f[i] = read(FACES.get(i));
                    }
                    faces = f;
                    loaded = f.length;
                }
            }
        }
        return f;
    }

    private static Font read(String resource) {
        try (InputStream in = Typeface.class.getResourceAsStream(resource)) {
            if (in == null) {
                throw new IllegalStateException("Slate: cannot load " + resource);
            }
            return Font.createFont(Font.TRUETYPE_FONT, in);
        } catch (IOException | FontFormatException e) {
            throw new IllegalStateException("Slate: cannot load " + resource, e);
        }
    }

    public static Font regular(float px, float tracking) {
        return derive(0, px, tracking);
    }

    public static Font medium(float px, float tracking) {
        return derive(1, px, tracking);
    }

    public static Font semibold(float px, float tracking) {
        return derive(2, px, tracking);
    }

    private static Font derive(int weight, float px, float tracking) {
        String key = weight + "/" + Float.floatToIntBits(px) + "/" + Float.floatToIntBits(tracking);
        Font f = CACHE.get(key);
        if (f != null) {
            return f;
        }
        if (CACHE.size() >= CACHE_LIMIT) {
            CACHE.clear();
        }
        Font base = faces()[weight].deriveFont(px);
        f = tracking == 0 ? base : base.deriveFont(Map.of(TextAttribute.TRACKING, tracking));
        CACHE.put(key, f);
        return f;
    }

    static int cachedFonts() {
        return CACHE.size();
    }

    /** The logical width of a text; without a canvas, in an anti-aliased fractional-metrics context. */
    public static float width(Graphics2D g, Font font, String text) {
        if (text == null || text.isEmpty()) {
            return 0;
        }
        FontRenderContext frc = g == null ? MEASURE : g.getFontRenderContext();
        Rectangle2D b = font.getStringBounds(text, frc);
        return (float) b.getWidth();
    }

    /** The text shortened with an ellipsis so that it is no wider than max; empty when not even "…" fits. */
    public static String fit(Font font, String text, float max) {
        if (text == null || text.isEmpty() || width(null, font, text) <= max) {
            return text == null ? "" : text;
        }
        float dots = width(null, font, ELLIPSIS);
        if (dots > max) {
            return "";
        }
        int lo = 0;
        int hi = text.length();
        while (lo < hi) {
            int mid = (lo + hi + 1) / 2;
            if (width(null, font, text.substring(0, mid)) + dots <= max) {
                lo = mid;
            } else {
                hi = mid - 1;
            }
        }
        int n = lo;
        if (n > 0 && Character.isHighSurrogate(text.charAt(n - 1))) {
            n--;
        }
        if (n == 0) {
            return ELLIPSIS;
        }
        return text.substring(0, n).stripTrailing() + ELLIPSIS;
    }

    /** Draws with the baseline placed so the text's middle sits at cy; optionally centred on x. */
    public static void drawCentered(Graphics2D g, Font font, String text, float x, float cy, int argb,
                                    boolean centerX) {
        if (text == null || text.isEmpty()) {
            return;
        }
        var lm = font.getLineMetrics(text, g.getFontRenderContext());
        float baseline = cy + (lm.getAscent() - lm.getDescent()) / 2f;
        float left = centerX ? x - width(g, font, text) / 2f : x;
        draw(g, font, text, left, baseline, argb);
    }

    public static void draw(Graphics2D g, Font font, String text, float x, float baseline, int argb) {
        if (text == null || text.isEmpty()) {
            return;
        }
        g.setFont(font);
        g.setColor(new java.awt.Color(argb, true));
        g.drawString(text, x, baseline);
    }

    /** The loading text effect: grey text with a light band sweeping over it every two seconds. */
    public static void shimmer(Graphics2D g, Font font, String text, float x, float cy, double seconds) {
        if (text == null || text.isEmpty()) {
            return;
        }
        var lm = font.getLineMetrics(text, g.getFontRenderContext());
        float baseline = cy + (lm.getAscent() - lm.getDescent()) / 2f;
        TextLayout layout = new TextLayout(text, font, g.getFontRenderContext());
        var outline = layout.getOutline(AffineTransform.getTranslateInstance(x, baseline));
        g.setColor(new java.awt.Color(111, 108, 108));
        g.fill(outline);
        float w = width(g, font, text);
        double phase = (seconds / 2) % 1;
        float centre = (float) (x + (-1 + 3 * phase) * w);
        float half = Math.max(0.5f, 0.4f * w);
        g.setPaint(new java.awt.LinearGradientPaint(centre - half, 0, centre + half, 0, new float[] {0, 0.5f, 1},
                new java.awt.Color[] {new java.awt.Color(237, 237, 237, 0), new java.awt.Color(237, 237, 237),
                    new java.awt.Color(237, 237, 237, 0)}));
        g.fill(outline);
    }

    /** Quality hints for text and shapes. */
    static void hints(Graphics2D g) {
        g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
        g.setRenderingHint(RenderingHints.KEY_FRACTIONALMETRICS, RenderingHints.VALUE_FRACTIONALMETRICS_ON);
        g.setRenderingHint(RenderingHints.KEY_STROKE_CONTROL, RenderingHints.VALUE_STROKE_PURE);
        g.setRenderingHint(RenderingHints.KEY_RENDERING, RenderingHints.VALUE_RENDER_QUALITY);
        g.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_BILINEAR);
    }
}
