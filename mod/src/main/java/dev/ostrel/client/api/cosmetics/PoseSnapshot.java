package dev.ostrel.client.api.cosmetics;

import dev.ostrel.client.platform.CustomGeometry;

/**
 * The wearer's model pose of one frame as 63 floats: seven parts of x, y, z (model units),
 * xRot, yRot, zRot (radians) and three scales.
 */
public final class PoseSnapshot {
    private PoseSnapshot() {}

    public static final int ROOT = 0;
    public static final int HEAD = 1;
    public static final int BODY = 2;
    public static final int RIGHT_ARM = 3;
    public static final int LEFT_ARM = 4;
    public static final int RIGHT_LEG = 5;
    public static final int LEFT_LEG = 6;
    public static final int PARTS = 7;
    public static final int STRIDE = 9;
    public static final int FLOATS = PARTS * STRIDE;

    /** One model part as the game's humanoid model exposes it. */
    public interface Part {
        float x();

        float y();

        float z();

        float xRot();

        float yRot();

        float zRot();

        float xScale();

        float yScale();

        float zScale();

        void set(float x, float y, float z, float xRot, float yRot, float zRot, float xScale, float yScale,
                float zScale);
    }

    /** The seven parts of a humanoid model, indexed in snapshot part order. */
    public interface Model {
        Part part(int index);
    }

    public static void capture(Model model, float[] out) {
        for (int p = 0; p < PARTS; p++) {
            Part m = model.part(p);
            int o = p * STRIDE;
            out[o] = m.x();
            out[o + 1] = m.y();
            out[o + 2] = m.z();
            out[o + 3] = m.xRot();
            out[o + 4] = m.yRot();
            out[o + 5] = m.zRot();
            out[o + 6] = m.xScale();
            out[o + 7] = m.yScale();
            out[o + 8] = m.zScale();
        }
    }

    public static void apply(float[] pose, Model model) {
        for (int p = 0; p < PARTS; p++) {
            applyPart(pose, model, p);
        }
    }

    public static void applyRoot(float[] pose, Model model) {
        applyPart(pose, model, ROOT);
    }

    public static void applyRootAndBody(float[] pose, Model model) {
        applyPart(pose, model, ROOT);
        applyPart(pose, model, BODY);
    }

    private static void applyPart(float[] a, Model model, int p) {
        int o = p * STRIDE;
        model.part(p).set(a[o], a[o + 1], a[o + 2], a[o + 3], a[o + 4], a[o + 5], a[o + 6], a[o + 7], a[o + 8]);
    }

    public static float x(float[] a, int part) {
        return a[part * STRIDE];
    }

    public static float y(float[] a, int part) {
        return a[part * STRIDE + 1];
    }

    public static float z(float[] a, int part) {
        return a[part * STRIDE + 2];
    }

    public static float xRot(float[] a, int part) {
        return a[part * STRIDE + 3];
    }

    public static float yRot(float[] a, int part) {
        return a[part * STRIDE + 4];
    }

    public static float zRot(float[] a, int part) {
        return a[part * STRIDE + 5];
    }

    public static float xScale(float[] a, int part) {
        return a[part * STRIDE + 6];
    }

    public static float yScale(float[] a, int part) {
        return a[part * STRIDE + 7];
    }

    public static float zScale(float[] a, int part) {
        return a[part * STRIDE + 8];
    }

    /**
     * Moves the pose onto a part: translate by the position / 16, rotate Z, Y, X when any angle is
     * set, scale when any scale differs from 1.
     */
    public static void translateAndRotate(float[] a, int part, CustomGeometry.Pose pose) {
        pose.translate(x(a, part) / 16f, y(a, part) / 16f, z(a, part) / 16f);
        float rx = xRot(a, part);
        float ry = yRot(a, part);
        float rz = zRot(a, part);
        if (rx != 0 || ry != 0 || rz != 0) {
            rotate(pose, 2, rz);
            rotate(pose, 1, ry);
            rotate(pose, 0, rx);
        }
        float sx = xScale(a, part);
        float sy = yScale(a, part);
        float sz = zScale(a, part);
        if (sx != 1 || sy != 1 || sz != 1) {
            float[] m = pose.matrix;
            for (int r = 0; r < 3; r++) {
                m[r * 4] *= sx;
                m[r * 4 + 1] *= sy;
                m[r * 4 + 2] *= sz;
            }
            float[] n = pose.normal;
            float ix = 1 / sx;
            float iy = 1 / sy;
            float iz = 1 / sz;
            for (int r = 0; r < 3; r++) {
                n[r * 3] *= ix;
                n[r * 3 + 1] *= iy;
                n[r * 3 + 2] *= iz;
            }
            normalizeRows(n);
        }
    }

    /** Post-multiplies the pose by a rotation about one axis (0 x, 1 y, 2 z). */
    private static void rotate(CustomGeometry.Pose pose, int axis, float angle) {
        if (angle == 0) {
            return;
        }
        float c = (float) Math.cos(angle);
        float s = (float) Math.sin(angle);
        int a = (axis + 1) % 3;
        int b = (axis + 2) % 3;
        float[] m = pose.matrix;
        for (int r = 0; r < 3; r++) {
            float ma = m[r * 4 + a];
            float mb = m[r * 4 + b];
            m[r * 4 + a] = ma * c + mb * s;
            m[r * 4 + b] = -ma * s + mb * c;
        }
        float[] n = pose.normal;
        for (int r = 0; r < 3; r++) {
            float na = n[r * 3 + a];
            float nb = n[r * 3 + b];
            n[r * 3 + a] = na * c + nb * s;
            n[r * 3 + b] = -na * s + nb * c;
        }
    }

    private static void normalizeRows(float[] n) {
        // keeps the normal matrix free of scale so lighting does not change with a scaled part
        for (int col = 0; col < 3; col++) {
            float len = (float) Math.sqrt(n[col] * n[col] + n[3 + col] * n[3 + col] + n[6 + col] * n[6 + col]);
            if (len > 1e-6f) {
                n[col] /= len;
                n[3 + col] /= len;
                n[6 + col] /= len;
            }
        }
    }
}
