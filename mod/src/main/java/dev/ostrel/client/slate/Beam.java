package dev.ostrel.client.slate;

import java.awt.Graphics2D;
import java.awt.image.BufferedImage;

/**
 * The call-to-action beam: a warm light running round a rounded rectangle's border, with a wash inside
 * and a bloom at its head, drifting in hue. Computed per pixel into a reused scratch image.
 */
public final class Beam {
    private Beam() {}

    public enum Size { SM, MD }

    static final double REVOLUTION_S = 1.96;
    static final double HUE_PERIOD_S = 12;

    record Blob(float r, float g, float b, double px, double py, double rx, double ry, double alpha) {
        static Blob of(int rgb, double px, double py, double rx, double ry, double alpha) {
            return new Blob(((rgb >> 16) & 255) / 255f, ((rgb >> 8) & 255) / 255f, (rgb & 255) / 255f, px, py, rx, ry,
                    alpha);
        }
    }

    static final Blob[] MD_BORDER = {
        Blob.of(0xFF5032, 33, -7.4, 70, 40, 1), Blob.of(0xFFA028, 12, -5, 60, 35, 1),
        Blob.of(0xFF783C, 2.1, 68.3, 40, 70, 1), Blob.of(0xFFC832, 2.1, 68.3, 20, 35, 1),
        Blob.of(0xFF6450, 74.4, 100, 180, 32, 1), Blob.of(0xFFB43C, 55, 100, 85, 26, 1),
        Blob.of(0xFF3C3C, 93.9, 0, 74, 32, 1), Blob.of(0xFF8C32, 100, 27.1, 26, 42, 1),
        Blob.of(0xFF5A46, 100, 27.1, 52, 48, 1),
    };
    static final Blob[] MD_INNER = inner(MD_BORDER);
    static final Blob[] SM_BORDER = {
        Blob.of(0xFFB432, 2, 68, 9, 18, 1), Blob.of(0xFF9628, 2, 68, 4, 8, 1), Blob.of(0xFF503C, 72, -3, 59, 9, 1),
        Blob.of(0xFF6450, 74, 100, 42, 7, 1), Blob.of(0xFF3C50, 100, 27, 10, 17, 1),
        Blob.of(0xFF783C, 100, 27, 10, 18, 1), Blob.of(0xFFC832, 100, 27, 5, 10, 1),
        Blob.of(0xFF5A46, 100, 27, 11, 12, 1),
    };
    static final double[] SM_INNER_ALPHA = {0.5, 0.45, 0.35, 0.35, 0.3, 0.4, 0.3, 0.3};
    static final Blob[] SM_INNER = new Blob[SM_BORDER.length];

    static {
        for (int i = 0; i < SM_BORDER.length; i++) {
            Blob b = SM_BORDER[i];
            SM_INNER[i] = new Blob(b.r, b.g, b.b, b.px, b.py, b.rx, b.ry, SM_INNER_ALPHA[i]);
        }
    }

    private static Blob[] inner(Blob[] border) {
        Blob[] out = new Blob[border.length];
        for (int i = 0; i < border.length; i++) {
            Blob b = border[i];
            out[i] = new Blob(b.r, b.g, b.b, b.px, b.py, Math.floor(b.rx * 0.45 + 0.5), Math.floor(b.ry * 0.45 + 0.5),
                    0.9);
        }
        return out;
    }

    static final double[] MASK = {0, 0, 0.30, 0, 0.36, 0.1, 0.44, 0.35, 0.52, 1, 0.80, 1, 0.86, 0.35, 0.92, 0.1,
        0.95, 0, 1, 0};
    static final double[] SWEEP = {0, 0, 0.54, 0, 0.57, 0.1, 0.60, 0.3, 0.63, 0.6, 0.66, 0.75, 0.69, 0.6, 0.72, 0.3,
        0.75, 0.1, 0.78, 0, 1, 0};
    static final double[] BLOOM = {0, 0, 0.58, 0, 0.62, 0.03, 0.65, 0.08, 0.67, 0.2, 0.69, 0.45, 0.70, 0.85, 0.705,
        0.85, 0.715, 0.45, 0.73, 0.2, 0.75, 0.08, 0.78, 0.03, 0.82, 0, 1, 0};
    static final double[] SMALL_WASH = {0, 0, 0.22, 0, 0.28, 0.12, 0.36, 0.4, 0.46, 1, 0.82, 1, 0.88, 0.4, 0.94, 0.12,
        0.97, 0, 1, 0};

    static double window(double[] stops, double f) {
        for (int i = 0; i < stops.length; i += 2) {
            if (stops[i] >= f) {
                if (i == 0) {
                    return stops[1];
                }
                double p0 = stops[i - 2];
                double p1 = stops[i];
                if (p1 - p0 < 0.000001) {
                    return stops[i + 1];
                }
                return stops[i - 1] + (stops[i + 1] - stops[i - 1]) * (f - p0) / (p1 - p0);
            }
        }
        return 0;
    }

    /** Cubic Bézier (0.42, 0, 0.58, 1) solved for x by Newton steps. */
    static double easeInOut(double x) {
        double t = x;
        for (int i = 0; i < 6; i++) {
            double bx = bez(t, 0.42, 0.58) - x;
            if (Math.abs(bx) < 0.0001) {
                break;
            }
            double d = bezSlope(t, 0.42, 0.58);
            if (Math.abs(d) < 0.00001) {
                break;
            }
            t -= bx / d;
        }
        t = Math.max(0, Math.min(1, t));
        return bez(t, 0, 1);
    }

    private static double bez(double t, double p1, double p2) {
        double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    }

    private static double bezSlope(double t, double p1, double p2) {
        double u = 1 - t;
        return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
    }

    /** The head's position round the border, 0 at the top centre, growing clockwise. */
    public static double head(double seconds) {
        return mod1(seconds / REVOLUTION_S);
    }

    /** The hue shift in degrees: −30 to +30 and back every 12 s. */
    public static double hueShift(double seconds) {
        double u = mod1(seconds / HUE_PERIOD_S);
        return u < 0.5 ? -30 + 60 * easeInOut(u / 0.5) : 30 - 60 * easeInOut((u - 0.5) / 0.5);
    }

    static double mod1(double v) {
        double r = v - Math.floor(v);
        return r >= 1 ? 0 : r;
    }

    /** Signed distance to a rounded rectangle of size w × h at the origin (negative inside). */
    static double sdf(double px, double py, double w, double h, double r) {
        double qx = Math.abs(px - w / 2) - (w / 2 - r);
        double qy = Math.abs(py - h / 2) - (h / 2 - r);
        return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r;
    }

    /** The normal CDF (Abramowitz–Stegun erf approximation). */
    static double phi(double t) {
        double z = Math.abs(t) / Math.sqrt(2);
        double k = 1 / (1 + 0.3275911 * z);
        double erf = 1 - (((((1.061405429 * k - 1.453152027) * k) + 1.421413741) * k - 0.284496736) * k
                + 0.254829592) * k * Math.exp(-z * z);
        return t >= 0 ? 0.5 * (1 + erf) : 0.5 * (1 - erf);
    }

    private static BufferedImage scratch = new BufferedImage(256, 256, BufferedImage.TYPE_INT_ARGB);
    private static float[] bloomA = new float[65536];
    private static float[] bloomB = new float[65536];
    private static final float[] PIX = new float[4];
    private static final float[] FIELD = new float[4];
    private static final float[] HOT = new float[4];
    private static int[] row = new int[256];

    private static void field(Blob[] blobs, double px, double py, double w, double h, double s, float[] out) {
        float a = 0;
        float r = 0;
        float g = 0;
        float b = 0;
        for (int i = blobs.length - 1; i >= 0; i--) {
            Blob bl = blobs[i];
            double dx = px - w * bl.px / 100;
            double dy = py - h * bl.py / 100;
            double rx = Math.max(0.5, bl.rx * s);
            double ry = Math.max(0.5, bl.ry * s);
            double d = Math.sqrt((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry));
            float al = (float) (Math.max(0, 1 - d) * bl.alpha);
            if (al > 0) {
                float na = al + a * (1 - al);
                float div = Math.max(0.0001f, na);
                r = (bl.r * al + r * a * (1 - al)) / div;
                g = (bl.g * al + g * a * (1 - al)) / div;
                b = (bl.b * al + b * a * (1 - al)) / div;
                a = na;
            }
        }
        out[0] = a;
        out[1] = r;
        out[2] = g;
        out[3] = b;
    }

    /** Source-over of straight colour (alpha, r, g, b) onto the pixel. */
    private static void over(float[] dst, float a, float r, float g, float b) {
        float na = a + dst[0] * (1 - a);
        float div = Math.max(0.0001f, na);
        dst[1] = (r * a + dst[1] * dst[0] * (1 - a)) / div;
        dst[2] = (g * a + dst[2] * dst[0] * (1 - a)) / div;
        dst[3] = (b * a + dst[3] * dst[0] * (1 - a)) / div;
        dst[0] = na;
    }

    private static float clamp01(double v) {
        return (float) Math.max(0, Math.min(1, v));
    }

    /** Hue rotate, brightness 1.3 and saturate 1.2 as in the SVG filter effects. */
    static int filter(float a, float r, float g, float b, double hueDeg) {
        double rad = Math.toRadians(hueDeg);
        double c = Math.cos(rad);
        double sn = Math.sin(rad);
        double r1 = r * (0.213 + c * 0.787 - sn * 0.213) + g * (0.715 - c * 0.715 - sn * 0.715)
                + b * (0.072 - c * 0.072 + sn * 0.928);
        double g1 = r * (0.213 - c * 0.213 + sn * 0.143) + g * (0.715 + c * 0.285 + sn * 0.140)
                + b * (0.072 - c * 0.072 - sn * 0.283);
        double b1 = r * (0.213 - c * 0.213 - sn * 0.787) + g * (0.715 - c * 0.715 + sn * 0.715)
                + b * (0.072 + c * 0.928 + sn * 0.072);
        r1 = clamp01(clamp01(r1) * 1.3);
        g1 = clamp01(clamp01(g1) * 1.3);
        b1 = clamp01(clamp01(b1) * 1.3);
        double sat = 1.2;
        double r2 = (0.213 + 0.787 * sat) * r1 + (0.715 - 0.715 * sat) * g1 + (0.072 - 0.072 * sat) * b1;
        double g2 = (0.213 - 0.213 * sat) * r1 + (0.715 + 0.285 * sat) * g1 + (0.072 - 0.072 * sat) * b1;
        double b2 = (0.213 - 0.213 * sat) * r1 + (0.715 - 0.715 * sat) * g1 + (0.072 + 0.928 * sat) * b1;
        int ai = Math.round(clamp01(a) * 255);
        return ai << 24 | Math.round(clamp01(r2) * 255) << 16 | Math.round(clamp01(g2) * 255) << 8
                | Math.round(clamp01(b2) * 255);
    }

    private static void boxBlur(float[] src, float[] tmp, int w, int h, int radius) {
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                float sum = 0;
                for (int k = -radius; k <= radius; k++) {
                    sum += src[y * w + Math.max(0, Math.min(w - 1, x + k))];
                }
                tmp[y * w + x] = sum / (2 * radius + 1);
            }
        }
        for (int x = 0; x < w; x++) {
            for (int y = 0; y < h; y++) {
                float sum = 0;
                for (int k = -radius; k <= radius; k++) {
                    sum += tmp[Math.max(0, Math.min(h - 1, y + k)) * w + x];
                }
                src[y * w + x] = sum / (2 * radius + 1);
            }
        }
    }

    /** Draws the beam for the rectangle (x, y, w, h) with corner radius, scale s and strength 0..1. */
    public static synchronized void draw(Graphics2D canvas, double x, double y, double w, double h, double radius,
                                         float s, double seconds, double strength, Size size) {
        int iw = (int) Math.round(w);
        int ih = (int) Math.round(h);
        if (strength <= 0.004 || iw < 4 || ih < 4) {
            return;
        }
        boolean md = size == Size.MD;
        Blob[] border = md ? MD_BORDER : SM_BORDER;
        Blob[] innerField = md ? MD_INNER : SM_INNER;
        double strokeOp = (md ? 0.26 : 0.46) * strength;
        double innerOp = (md ? 0.42 : 0.24) * strength;
        double bloomOp = (md ? 0.24 : 0.38) * strength;
        double blur = (md ? 9 : 5) * s;
        double glowAlpha = md ? 0.27 : 0.3;
        double[] washWindow = md ? MASK : SMALL_WASH;
        double bw = Math.max(1, s);
        double band = 28 * s;
        double sigma = 8 * s;
        double head = head(seconds);
        double hue = hueShift(seconds);
        if (scratch.getWidth() < iw || scratch.getHeight() < ih) {
            scratch = new BufferedImage(Math.max(iw, scratch.getWidth()), Math.max(ih, scratch.getHeight()),
                    BufferedImage.TYPE_INT_ARGB);
        }
        int n = iw * ih;
        if (bloomA.length < n) {
            bloomA = new float[n];
            bloomB = new float[n];
        }
        java.util.Arrays.fill(bloomA, 0, n, 0f);
        if (row.length < iw) {
            row = new int[iw];
        }
        double cx = w / 2;
        double cy = h / 2;
        double r = Math.min(radius, Math.min(w, h) / 2);
        double rIn = Math.max(0, r - bw);
        for (int py = 0; py < ih; py++) {
            java.util.Arrays.fill(row, 0, iw, 0);
            for (int px = 0; px < iw; px++) {
                double fx = px + 0.5;
                double fy = py + 0.5;
                double dOut = sdf(fx, fy, w, h, r);
                if (md && -dOut > band + 2 && px < w - band - 2) {
                    px = (int) Math.floor(w - band - 2) - 1;
                    continue;
                }
                double c = clamp01(0.5 - dOut);
                if (c == 0) {
                    continue;
                }
                double dIn = sdf(fx - bw, fy - bw, w - 2 * bw, h - 2 * bw, rIn);
                double ring = c * clamp01(0.5 + dIn);
                double a = mod1(Math.atan2(fx - cx, -(fy - cy)) / (2 * Math.PI));
                double rel = mod1(a - head);
                PIX[0] = 0;
                PIX[1] = 0;
                PIX[2] = 0;
                PIX[3] = 0;
                double m = window(washWindow, rel);
                if (md) {
                    double v = fy < band ? 1 - fy / band : fy > h - band ? (fy - (h - band)) / band : 0;
                    double hh = fx < band ? 1 - fx / band : fx > w - band ? (fx - (w - band)) / band : 0;
                    m *= Math.min(1, v + hh);
                }
                if (m > 0.002) {
                    field(innerField, fx, fy, w, h, s, FIELD);
                    double al = FIELD[0] * innerOp * m * c;
                    if (al > 0.002) {
                        PIX[0] = (float) al;
                        PIX[1] = FIELD[1];
                        PIX[2] = FIELD[2];
                        PIX[3] = FIELD[3];
                    }
                    double sg = Math.max(0.5, blur / 2);
                    double t = (-dOut - s) / sg;
                    double gl = glowAlpha * (1 - phi(t)) * innerOp * m * c;
                    if (gl > 0.002) {
                        over(PIX, (float) gl, 1, 1, 1);
                    }
                }
                double k = window(MASK, rel);
                if (ring > 0.002 && k > 0.002) {
                    field(border, fx, fy, w, h, s, FIELD);
                    System.arraycopy(FIELD, 0, HOT, 0, 4);
                    over(HOT, (float) window(SWEEP, rel), 1, 1, 1);
                    double al = HOT[0] * k * strokeOp * ring;
                    if (al > 0.002) {
                        over(PIX, (float) al, HOT[1], HOT[2], HOT[3]);
                    }
                }
                double bl = window(BLOOM, rel);
                if (ring > 0.002 && bl > 0.002) {
                    bloomA[py * iw + px] = (float) (bl * ring);
                }
                if (PIX[0] > 0.002) {
                    row[px] = filter(PIX[0], PIX[1], PIX[2], PIX[3], hue);
                }
            }
            scratch.setRGB(0, py, iw, 1, row, 0, iw);
        }
        int rad = (int) Math.max(1, Math.round((Math.sqrt(1 + 4 * sigma * sigma) - 1) / 2));
        for (int pass = 0; pass < 3; pass++) {
            boxBlur(bloomA, bloomB, iw, ih, rad);
        }
        for (int py = 0; py < ih; py++) {
            for (int px = 0; px < iw; px++) {
                double a = bloomA[py * iw + px] * bloomOp;
                if (a <= 0.004) {
                    continue;
                }
                double c = clamp01(0.5 - sdf(px + 0.5, py + 0.5, w, h, r));
                if (c <= 0) {
                    continue;
                }
                int argb = scratch.getRGB(px, py);
                float[] p = PIX;
                p[0] = (argb >>> 24) / 255f;
                p[1] = ((argb >> 16) & 255) / 255f;
                p[2] = ((argb >> 8) & 255) / 255f;
                p[3] = (argb & 255) / 255f;
                over(p, (float) (a * c), 1, 1, 1);
                scratch.setRGB(px, py, Math.round(clamp01(p[0]) * 255) << 24 | Math.round(clamp01(p[1]) * 255) << 16
                        | Math.round(clamp01(p[2]) * 255) << 8 | Math.round(clamp01(p[3]) * 255));
            }
        }
        canvas.drawImage(scratch.getSubimage(0, 0, iw, ih), (int) Math.round(x), (int) Math.round(y), null);
    }
}
