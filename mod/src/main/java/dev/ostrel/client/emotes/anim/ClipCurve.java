package dev.ostrel.client.emotes.anim;

/**
 * One animated channel of a clip: keys joined by Bezier, linear or constant segments; a looping clip
 * with more than one key adds a seam segment from the last key back to the first, one length later.
 */
public final class ClipCurve {
    public static final int BEZIER = 0, LINEAR = 1, CONSTANT = 2;

    private final float[] seg; // per segment: x0, y0, p1x, p1y, p2x, p2y, x1, y1, kind
    private final int segments;
    private final float single;
    private final boolean seam;
    private final float length;

    /** Keys (frames sorted and distinct) with their kind and handles (left/right frame, value). */
    public ClipCurve(float[] frames, float[] values, int[] kinds, float[] left, float[] right, boolean loop,
            float length) {
        int n = frames.length;
        this.length = length;
        this.single = values[0];
        this.seam = loop && n > 1;
        this.segments = n == 1 ? 0 : n - 1 + (seam ? 1 : 0);
        this.seg = new float[segments * 9];
        for (int i = 0; i < segments; i++) {
            int j = i + 1;
            float shift = 0;
            if (j == n) {
                j = 0;
                shift = length;
            }
            float x0 = frames[i], y0 = values[i], x1 = frames[j] + shift, y1 = values[j];
            float p1x = right[i * 2], p1y = right[i * 2 + 1];
            float p2x = left[j * 2] + shift, p2y = left[j * 2 + 1];
            float w = x1 - x0;
            float r1 = Math.abs(p1x - x0);
            if (r1 > w && r1 > 0) {
                float f = w / r1;
                p1x = x0 + (p1x - x0) * f;
                p1y = y0 + (p1y - y0) * f;
            }
            float r2 = Math.abs(x1 - p2x);
            if (r2 > w && r2 > 0) {
                float f = w / r2;
                p2x = x1 + (p2x - x1) * f;
                p2y = y1 + (p2y - y1) * f;
            }
            int o = i * 9;
            seg[o] = x0;
            seg[o + 1] = y0;
            seg[o + 2] = p1x;
            seg[o + 3] = p1y;
            seg[o + 4] = p2x;
            seg[o + 5] = p2y;
            seg[o + 6] = x1;
            seg[o + 7] = y1;
            seg[o + 8] = kinds[i];
        }
    }

    public int segmentCount() {
        return segments;
    }

    /** The control points of segment i: x0, y0, p1x, p1y, p2x, p2y, x1, y1. */
    public float[] segment(int i) {
        float[] out = new float[8];
        System.arraycopy(seg, i * 9, out, 0, 8);
        return out;
    }

    /** The value at a frame; hints[slot] remembers the segment last used. */
    public float evaluate(float frame, int[] hints, int slot) {
        if (segments == 0) {
            return single;
        }
        if (frame < seg[0]) {
            if (seam) {
                frame += length;
            } else {
                return seg[1];
            }
        }
        int last = (segments - 1) * 9;
        if (frame >= seg[last + 6]) {
            return seg[last + 7];
        }
        int i = hints == null ? 0 : Math.max(0, Math.min(segments - 1, hints[slot]));
        while (i > 0 && frame < seg[i * 9]) {
            i--;
        }
        while (i < segments - 1 && frame >= seg[i * 9 + 6]) {
            i++;
        }
        if (hints != null) {
            hints[slot] = i;
        }
        return value(i * 9, frame);
    }

    private float value(int o, float frame) {
        float x0 = seg[o], y0 = seg[o + 1], x1 = seg[o + 6], y1 = seg[o + 7];
        float w = x1 - x0;
        if (w <= 0) {
            return y1;
        }
        int kind = (int) seg[o + 8];
        if (kind == CONSTANT) {
            return y0;
        }
        double lin = (frame - x0) / (double) w;
        if (kind == LINEAR) {
            return (float) (y0 + (y1 - y0) * lin);
        }
        double lo = 0, hi = 1, s = Math.max(0, Math.min(1, lin));
        for (int it = 0; it < 24; it++) {
            double err = cubic(x0, seg[o + 2], seg[o + 4], x1, s) - frame;
            if (Math.abs(err) < w * 1e-6) {
                break;
            }
            if (err > 0) {
                hi = s;
            } else {
                lo = s;
            }
            s = (lo + hi) / 2;
        }
        return (float) cubic(y0, seg[o + 3], seg[o + 5], y1, s);
    }

    static double cubic(double a, double b, double c, double d, double s) {
        double u = 1 - s;
        return u * u * u * a + 3 * u * u * s * b + 3 * u * s * s * c + s * s * s * d;
    }
}
