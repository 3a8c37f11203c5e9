package dev.ostrel.client.emotes.render;

import dev.ostrel.client.emotes.rig.RigMatrices;
import dev.ostrel.client.platform.CustomGeometry;

/**
 * Two-segment arms and legs (6 pixels each, with their overlay boxes inflated by 0.25) so a first-generation
 * pose can bend elbows and knees; wide arms are 4 pixels, slim 3.
 */
public final class BendyLimbsModel {
    /** Per limb: texture u, v; overlay u, v; box x; top y; and whether it is an arm. */
    private static final float[][] LIMBS = {
        {40, 16, 40, 32, Float.NaN, -2, 1},
        {32, 48, 48, 48, -1, -2, 1},
        {0, 16, 0, 32, -2, 0, 0},
        {16, 48, 0, 48, -2, 0, 0}};
    public static final int RIGHT_ARM = 0, LEFT_ARM = 1, RIGHT_LEG = 2, LEFT_LEG = 3;

    public final boolean slim;
    public final float armWidth;

    public BendyLimbsModel(boolean slim) {
        this.slim = slim;
        this.armWidth = slim ? 3 : 4;
    }

    public float width(int limb) {
        return LIMBS[limb][6] == 1 ? armWidth : 4;
    }

    public float boxX(int limb) {
        return limb == RIGHT_ARM ? -armWidth + 1 : LIMBS[limb][4];
    }

    /**
     * Draws the four limbs: parts are the model pose (63 floats; limbs at parts 3-6), bends the lower
     * segments' x-rotations, overlays which overlay boxes show (right arm, left arm, right leg, left leg).
     */
    public int submit(CustomGeometry.Pose stack, CustomGeometry.Collector collector, String renderType, float[] pose,
            float[] bends, boolean[] overlays, int light, int overlay, int color) {
        float[] verts = new float[4 * 6 * 4 * 8];
        int[] n = {0};
        float[][] out = {verts};
        for (int limb = 0; limb < 4; limb++) {
            int o = (3 + limb) * 9;
            float[] part = new float[12];
            RigMatrices.rotationScale(pose[o + 3], pose[o + 4], pose[o + 5], pose[o + 6], pose[o + 7], pose[o + 8], part, 0);
            part[3] = pose[o] / 16f;
            part[7] = pose[o + 1] / 16f;
            part[11] = pose[o + 2] / 16f;
            float[] L = LIMBS[limb];
            float x = boxX(limb), top = L[5], w = width(limb);
            float[] lower = new float[12];
            RigMatrices.rotationScale(bends[limb], 0, 0, 1, 1, 1, lower, 0);
            lower[7] = (top + 6) / 16f;
            float[] lowerWorld = new float[12];
            RigMatrices.multiply(part, 0, lower, 0, lowerWorld, 0);
            boolean ov = overlays == null || overlays[limb];
            out[0] = box(out[0], n, part, L[0], L[1], x, top, -2, w, 0);
            if (ov) {
                out[0] = box(out[0], n, part, L[2], L[3], x, top, -2, w, 0.25f);
            }
            out[0] = box(out[0], n, lowerWorld, L[0], L[1] + 6, x, 0, -2, w, 0);
            if (ov) {
                out[0] = box(out[0], n, lowerWorld, L[2], L[3] + 6, x, 0, -2, w, 0.25f);
            }
        }
        final float[] data = out[0];
        final int count = n[0];
        collector.submitCustomGeometry(stack, renderType, (p, sink) -> {
            float[] pos = new float[3], nrm = new float[3];
            for (int i = 0; i < count; i++) {
                int k = i * 8;
                p.transformPosition(data[k], data[k + 1], data[k + 2], pos);
                p.transformNormal(data[k + 5], data[k + 6], data[k + 7], nrm);
                sink.vertex(pos[0], pos[1], pos[2], color, data[k + 3], data[k + 4], overlay, light, nrm[0], nrm[1], nrm[2]);
            }
        });
        return count;
    }

    /** One width x 6 x 4 box (pixels, model space y down) under matrix m, the texture at (u, v). */
    private static float[] box(float[] buf, int[] n, float[] m, float u, float v, float x, float y, float z, float w,
            float infl) {
        float d = 4, h = 6;
        float x0 = x - infl, x1 = x + w + infl, y0 = y - infl, y1 = y + h + infl, z0 = z - infl, z1 = z + d + infl;
        float U0 = u / 64, U1 = (u + d) / 64, U2 = (u + d + w) / 64, U3 = (u + d + 2 * w) / 64, U4 = (u + 2 * d + w) / 64,
                U5 = (u + 2 * d + 2 * w) / 64, V0 = v / 64, V1 = (v + d) / 64, V2 = (v + d + h) / 64;
        float[][] faces = {
            {x1, y0, z0, U2, V0, x0, y0, z0, U1, V0, x0, y0, z1, U1, V1, x1, y0, z1, U2, V1, 0, -1, 0},
            {x1, y1, z1, U3, V0, x0, y1, z1, U2, V0, x0, y1, z0, U2, V1, x1, y1, z0, U3, V1, 0, 1, 0},
            {x0, y0, z1, U0, V1, x0, y0, z0, U1, V1, x0, y1, z0, U1, V2, x0, y1, z1, U0, V2, -1, 0, 0},
            {x0, y0, z0, U1, V1, x1, y0, z0, U2, V1, x1, y1, z0, U2, V2, x0, y1, z0, U1, V2, 0, 0, -1},
            {x1, y0, z0, U2, V1, x1, y0, z1, U4, V1, x1, y1, z1, U4, V2, x1, y1, z0, U2, V2, 1, 0, 0},
            {x1, y0, z1, U4, V1, x0, y0, z1, U5, V1, x0, y1, z1, U5, V2, x1, y1, z1, U4, V2, 0, 0, 1}};
        if (buf.length < (n[0] + 24) * 8) {
            buf = java.util.Arrays.copyOf(buf, buf.length * 2 + 24 * 8);
        }
        for (float[] f : faces) {
            float nx = m[0] * f[20] + m[1] * f[21] + m[2] * f[22];
            float ny = m[4] * f[20] + m[5] * f[21] + m[6] * f[22];
            float nz = m[8] * f[20] + m[9] * f[21] + m[10] * f[22];
            for (int k = 0; k < 4; k++) {
                float px = f[k * 5] / 16f, py = f[k * 5 + 1] / 16f, pz = f[k * 5 + 2] / 16f;
                int o = n[0] * 8;
                buf[o] = m[0] * px + m[1] * py + m[2] * pz + m[3];
                buf[o + 1] = m[4] * px + m[5] * py + m[6] * pz + m[7];
                buf[o + 2] = m[8] * px + m[9] * py + m[10] * pz + m[11];
                buf[o + 3] = f[k * 5 + 3];
                buf[o + 4] = f[k * 5 + 4];
                buf[o + 5] = nx;
                buf[o + 6] = ny;
                buf[o + 7] = nz;
                n[0]++;
            }
        }
        return buf;
    }
}
