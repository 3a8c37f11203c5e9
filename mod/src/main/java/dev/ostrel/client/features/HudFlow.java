package dev.ostrel.client.features;

/** The obstacles of a HUD frame and the rule that flows an auto-placed widget around them. */
public final class HudFlow {
    private float[] rects = new float[48 * 4];
    private int count;

    public void clear() {
        count = 0;
    }

    public int size() {
        return count;
    }

    /** Adds an obstacle; empty rectangles are not added. */
    public void add(float x, float y, float w, float h) {
        if (w <= 0 || h <= 0) {
            return;
        }
        if ((count + 1) * 4 > rects.length) {
            float[] grown = new float[rects.length * 2];
            System.arraycopy(rects, 0, grown, 0, count * 4);
            rects = grown;
        }
        int i = count * 4;
        rects[i] = x;
        rects[i + 1] = y;
        rects[i + 2] = w;
        rects[i + 3] = h;
        count++;
    }

    /** The y at which the widget sits clear of the obstacles (or, failing that, least covered). */
    public float place(float x, float y, float w, float h, boolean up, float gap, float screenH) {
        float first = settle(x, y, w, h, up, gap);
        if (onScreen(first, h, screenH)) {
            return first;
        }
        float second = settle(x, y, w, h, !up, gap);
        if (onScreen(second, h, screenH)) {
            return second;
        }
        float maxY = Math.max(0, screenH - h);
        float a = clamp(y, maxY);
        float b = clamp(first, maxY);
        float c = clamp(second, maxY);
        float best = a;
        double bestArea = overlap(x, a, w, h);
        double areaB = overlap(x, b, w, h);
        if (areaB < bestArea) {
            best = b;
            bestArea = areaB;
        }
        if (overlap(x, c, w, h) < bestArea) {
            best = c;
        }
        return best;
    }

    private static float clamp(float v, float max) {
        return Math.max(0, Math.min(max, v));
    }

    private static boolean onScreen(float y, float h, float screenH) {
        return y >= 0 && y + h <= screenH;
    }

    private float settle(float x, float y, float w, float h, boolean up, float gap) {
        float at = y;
        for (int pass = 0; pass <= count; pass++) {
            boolean moved = false;
            for (int i = 0; i < count; i++) {
                int o = i * 4;
                if (overlaps(x, at, w, h, rects[o], rects[o + 1], rects[o + 2], rects[o + 3])) {
                    at = up ? rects[o + 1] - gap - h : rects[o + 1] + rects[o + 3] + gap;
                    moved = true;
                }
            }
            if (!moved) {
                break;
            }
        }
        return at;
    }

    static boolean overlaps(float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh) {
        return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
    }

    /** Summed overlap area of a rectangle with every obstacle. */
    public double overlap(float x, float y, float w, float h) {
        double sum = 0;
        for (int i = 0; i < count; i++) {
            int o = i * 4;
            double ow = Math.min(x + w, rects[o] + rects[o + 2]) - Math.max(x, rects[o]);
            double oh = Math.min(y + h, rects[o + 1] + rects[o + 3]) - Math.max(y, rects[o + 1]);
            if (ow > 0 && oh > 0) {
                sum += ow * oh;
            }
        }
        return sum;
    }
}
