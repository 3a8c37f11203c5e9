package dev.ostrel.client.emotes.rig;

/**
 * Converts between the rig and the game's seven-part model pose (63 floats: per part x, y, z, xRot,
 * yRot, zRot, three scales; model space has y down with the ground at 24).
 */
public final class RigVanillaPose {
    private RigVanillaPose() {}

    public static final int PARTS = 7, STRIDE = 9, FLOATS = 63;
    public static final int ROOT = 0, HEAD = 1, BODY = 2, RIGHT_ARM = 3, LEFT_ARM = 4, RIGHT_LEG = 5, LEFT_LEG = 6;

    /** Rig bone per snapshot part (-1 for the root) and the pivot the part is placed at. */
    static final int[] BONE = {-1, Rig.HEAD, Rig.BODY, Rig.RIGHT_ARM, Rig.LEFT_ARM, Rig.RIGHT_LEG, Rig.LEFT_LEG};
    static final float[] PIVOT = {0, 0, 0, 0, 24, 0, 0, 24, 0, -5, 22, 0, 5, 22, 0, -1.9f, 12, 0, 1.9f, 12, 0};

    public static void neutralPart(float[] pose, int part) {
        int o = part * STRIDE;
        for (int i = 0; i < 6; i++) {
            pose[o + i] = 0;
        }
        pose[o + 6] = 1;
        pose[o + 7] = 1;
        pose[o + 8] = 1;
    }

    /** Rig matrices to the model pose. */
    public static void toVanilla(RigMatrices mats, float[] out) {
        neutralPart(out, ROOT);
        float[] p = new float[3];
        float[] block = new float[9];
        float[] dec = new float[6];
        for (int part = 1; part < PARTS; part++) {
            int bone = BONE[part];
            mats.transform(bone, PIVOT[part * 3], PIVOT[part * 3 + 1], PIVOT[part * 3 + 2], p);
            int mo = bone * 12;
            for (int r = 0; r < 3; r++) {
                for (int c = 0; c < 3; c++) {
                    block[r * 3 + c] = mats.m[mo + r * 4 + c];
                }
            }
            mirror(block);
            decompose(block, dec);
            int o = part * STRIDE;
            out[o] = p[0];
            out[o + 1] = 24 - p[1];
            out[o + 2] = p[2];
            out[o + 3] = dec[0];
            out[o + 4] = dec[1];
            out[o + 5] = dec[2];
            out[o + 6] = dec[3];
            out[o + 7] = dec[4];
            out[o + 8] = dec[5];
        }
    }

    /** Negates the entries that flip with the y axis: (0,1), (1,0), (1,2), (2,1). */
    static void mirror(float[] b) {
        b[1] = -b[1];
        b[3] = -b[3];
        b[5] = -b[5];
        b[7] = -b[7];
    }

    /** A 3 x 3 rotation-scale block into (xRot, yRot, zRot, sx, sy, sz) for R = Rz Ry Rx. */
    public static void decompose(float[] b, float[] out) {
        double[] s = new double[3];
        double[] r = new double[9];
        for (int c = 0; c < 3; c++) {
            double len = Math.sqrt(b[c] * b[c] + b[3 + c] * b[3 + c] + b[6 + c] * b[6 + c]);
            s[c] = len <= 1e-6 ? 0 : len;
            for (int row = 0; row < 3; row++) {
                r[row * 3 + c] = len <= 1e-6 ? b[row * 3 + c] : b[row * 3 + c] / len;
            }
        }
        double r20 = r[6];
        double yr = Math.asin(-Math.max(-1, Math.min(1, r20)));
        double xr, zr;
        if (Math.abs(r20) < 0.99999) {
            xr = Math.atan2(r[7], r[8]);
            zr = Math.atan2(r[3], r[0]);
        } else {
            xr = Math.atan2(-r[5], r[4]);
            zr = 0;
        }
        out[0] = (float) xr;
        out[1] = (float) yr;
        out[2] = (float) zr;
        out[3] = (float) s[0];
        out[4] = (float) s[1];
        out[5] = (float) s[2];
    }

    public static boolean finite(float[] pose) {
        for (int i = 0; i < FLOATS; i++) {
            if (!Float.isFinite(pose[i])) {
                return false;
            }
        }
        return true;
    }

    /** The model pose back into a rig pose (reset first): body, then head and arms relative to it, legs direct. */
    public static void fromVanilla(float[] pose, RigPose out) {
        out.reset();
        float[][] mat = new float[PARTS][];
        for (int part = 1; part < PARTS; part++) {
            mat[part] = partMatrix(pose, part);
        }
        writeLocal(mat[BODY], Rig.BODY, out);
        float[] inv = invert(mat[BODY]);
        for (int part : new int[] {HEAD, RIGHT_ARM, LEFT_ARM}) {
            float[] local = mat[part];
            if (inv != null) {
                local = new float[12];
                RigMatrices.multiply(inv, 0, mat[part], 0, local, 0);
            }
            writeLocal(local, BONE[part], out);
        }
        writeLocal(mat[RIGHT_LEG], Rig.RIGHT_LEG, out);
        writeLocal(mat[LEFT_LEG], Rig.LEFT_LEG, out);
    }

    private static float[] partMatrix(float[] pose, int part) {
        int o = part * STRIDE;
        float[] m = new float[12];
        RigMatrices.rotationScale(pose[o + 3], pose[o + 4], pose[o + 5], pose[o + 6], pose[o + 7], pose[o + 8], m, 0);
        float[] block = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
        mirror(block);
        float px = PIVOT[part * 3], py = PIVOT[part * 3 + 1], pz = PIVOT[part * 3 + 2];
        float[] pos = {pose[o], 24 - pose[o + 1], pose[o + 2]};
        for (int r = 0; r < 3; r++) {
            m[r * 4] = block[r * 3];
            m[r * 4 + 1] = block[r * 3 + 1];
            m[r * 4 + 2] = block[r * 3 + 2];
            m[r * 4 + 3] = pos[r] - (block[r * 3] * px + block[r * 3 + 1] * py + block[r * 3 + 2] * pz);
        }
        return m;
    }

    private static void writeLocal(float[] m, int bone, RigPose out) {
        float px = Rig.pivotX(bone), py = Rig.pivotY(bone), pz = Rig.pivotZ(bone);
        int i = bone * 3;
        float[] piv = {px, py, pz};
        for (int r = 0; r < 3; r++) {
            out.loc[i + r] = m[r * 4] * px + m[r * 4 + 1] * py + m[r * 4 + 2] * pz + m[r * 4 + 3] - piv[r];
        }
        float[] block = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
        float[] dec = new float[6];
        decompose(block, dec);
        out.rot[i] = dec[0];
        out.rot[i + 1] = dec[1];
        out.rot[i + 2] = dec[2];
        out.scale[i] = dec[3];
        out.scale[i + 1] = dec[4];
        out.scale[i + 2] = dec[5];
    }

    /** The inverse of an affine 3 x 4 matrix, or null when its determinant is at or below 1e-9 in size. */
    static float[] invert(float[] m) {
        double a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], k = m[10];
        double det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
        if (!(Math.abs(det) > 1e-9)) {
            return null;
        }
        double[] inv = {(e * k - f * h) / det, (c * h - b * k) / det, (b * f - c * e) / det,
            (f * g - d * k) / det, (a * k - c * g) / det, (c * d - a * f) / det,
            (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det};
        float[] out = new float[12];
        for (int r = 0; r < 3; r++) {
            out[r * 4] = (float) inv[r * 3];
            out[r * 4 + 1] = (float) inv[r * 3 + 1];
            out[r * 4 + 2] = (float) inv[r * 3 + 2];
            out[r * 4 + 3] = (float) -(inv[r * 3] * m[3] + inv[r * 3 + 1] * m[7] + inv[r * 3 + 2] * m[11]);
        }
        return out;
    }
}
