package dev.ostrel.client.emotes.mesh;

import dev.ostrel.client.emotes.rig.Rig;
import java.util.ArrayList;
import java.util.List;

/**
 * Builds the player skin boxes as a banded mesh on the rig: torso, arms and legs are cut near their
 * joints and weighted across a 3-pixel zone, and the lowest 2 pixels of each arm lean half onto the hand.
 */
public final class PlayerMeshGenerator {
    private PlayerMeshGenerator() {}

    public static final float BLEND_HALF_WIDTH = 1.5f;

    private static final class Builder {
        final List<Float> pos = new ArrayList<>(), nrm = new ArrayList<>(), uv = new ArrayList<>(),
                wt = new ArrayList<>();
        final List<Integer> bn = new ArrayList<>(), faces = new ArrayList<>();
        final List<CMesh.Layer> layers = new ArrayList<>();
        int layerStart;

        int faceCount() {
            return faces.size() / 4;
        }

        void endLayer(String name) {
            layers.add(new CMesh.Layer(name, layerStart, faceCount() - layerStart));
            layerStart = faceCount();
        }
    }

    /** How a box's vertices are bound: rigid, or hinged (upper/lower about a joint) with an optional hand tip. */
    private record Binding(int rigid, int upper, int lower, float joint, int tip, float tipTop, float tipBottom) {
        static Binding rigid(int bone) {
            return new Binding(bone, -1, -1, 0, -1, 0, 0);
        }

        static Binding hinge(int upper, int lower, float joint) {
            return new Binding(-1, upper, lower, joint, -1, 0, 0);
        }

        static Binding arm(int upper, int lower, int hand) {
            return new Binding(-1, upper, lower, 18, hand, 14, 12);
        }
    }

    public static CMesh generate(boolean slim) {
        float w = slim ? 3 : 4;
        Builder b = new Builder();
        Binding head = Binding.rigid(Rig.HEAD);
        Binding torso = Binding.hinge(Rig.BODY, Rig.LOW_BODY, 18);
        Binding rArm = Binding.arm(Rig.RIGHT_ARM, Rig.LOW_RIGHT_ARM, Rig.RIGHT_HAND);
        Binding lArm = Binding.arm(Rig.LEFT_ARM, Rig.LOW_LEFT_ARM, Rig.LEFT_HAND);
        Binding rLeg = Binding.hinge(Rig.RIGHT_LEG, Rig.LOW_RIGHT_LEG, 6);
        Binding lLeg = Binding.hinge(Rig.LEFT_LEG, Rig.LOW_LEFT_LEG, 6);
        box(b, head, 0, 0, -4, 24, -4, 8, 8, 8, 0);
        box(b, torso, 16, 16, -4, 12, -2, 8, 12, 4, 0);
        box(b, rArm, 40, 16, -4 - w, 12, -2, w, 12, 4, 0);
        box(b, lArm, 32, 48, 4, 12, -2, w, 12, 4, 0);
        box(b, rLeg, 0, 16, -3.9f, 0, -2, 4, 12, 4, 0);
        box(b, lLeg, 16, 48, -0.1f, 0, -2, 4, 12, 4, 0);
        b.endLayer("base");
        box(b, head, 32, 0, -4, 24, -4, 8, 8, 8, 0.5f);
        b.endLayer("hat");
        box(b, torso, 16, 32, -4, 12, -2, 8, 12, 4, 0.25f);
        b.endLayer("jacket");
        box(b, lArm, 48, 48, 4, 12, -2, w, 12, 4, 0.25f);
        b.endLayer("left_sleeve");
        box(b, rArm, 40, 32, -4 - w, 12, -2, w, 12, 4, 0.25f);
        b.endLayer("right_sleeve");
        box(b, lLeg, 0, 48, -0.1f, 0, -2, 4, 12, 4, 0.25f);
        b.endLayer("left_pants");
        box(b, rLeg, 0, 32, -3.9f, 0, -2, 4, 12, 4, 0.25f);
        b.endLayer("right_pants");
        try {
            return CMesh.of(slim ? "slim" : "wide", 64, 64, floats(b.pos), floats(b.nrm), floats(b.uv), ints(b.bn),
                    floats(b.wt), ints(b.faces), b.layers);
        } catch (CMesh.MeshException e) {
            throw new IllegalStateException(e);
        }
    }

    private static float[] floats(List<Float> l) {
        float[] a = new float[l.size()];
        for (int i = 0; i < a.length; i++) {
            a[i] = l.get(i);
        }
        return a;
    }

    private static int[] ints(List<Integer> l) {
        return l.stream().mapToInt(Integer::intValue).toArray();
    }

    private static void box(Builder b, Binding bind, float u, float v, float x, float y, float z, float width,
            float height, float depth, float infl) {
        float xs = x - infl, xe = x + width + infl, ys = y - infl, ye = y + height + infl, zs = z - infl,
                ze = z + depth + infl;
        float d = depth, w = width, h = height;
        float u0 = u / 64, u1 = (u + d) / 64, u2 = (u + d + w) / 64, u3 = (u + d + 2 * w) / 64,
                u4 = (u + 2 * d + w) / 64, u5 = (u + 2 * d + 2 * w) / 64;
        float v0 = v / 64, v1 = (v + d) / 64, v2 = (v + d + h) / 64;
        quad(b, bind, 0, 1, 0, new float[] {xe, ye, ze, u2, v0, xs, ye, ze, u1, v0, xs, ye, zs, u1, v1, xe, ye, zs, u2, v1});
        quad(b, bind, 0, -1, 0, new float[] {xe, ys, zs, u3, v1, xs, ys, zs, u2, v1, xs, ys, ze, u2, v0, xe, ys, ze, u3, v0});
        float[] cuts = cuts(bind, ys, ye);
        // side: A (x, z, u), B (x, z, u), normal
        float[][] sides = {
            {xs, zs, u1, xs, ze, u0, -1, 0, 0},
            {xe, zs, u2, xs, zs, u1, 0, 0, -1},
            {xe, ze, u4, xe, zs, u2, 1, 0, 0},
            {xs, ze, u5, xe, ze, u4, 0, 0, 1}};
        for (float[] s : sides) {
            for (int k = cuts.length - 1; k > 0; k--) {
                float hi = cuts[k], lo = cuts[k - 1];
                float vhi = v1 + (v2 - v1) * (ye - hi) / (ye - ys), vlo = v1 + (v2 - v1) * (ye - lo) / (ye - ys);
                quad(b, bind, s[6], s[7], s[8], new float[] {
                    s[0], hi, s[1], s[2], vhi, s[3], hi, s[4], s[5], vhi, s[3], lo, s[4], s[5], vlo, s[0], lo, s[1], s[2], vlo});
            }
        }
    }

    /** Cut heights from the bottom up. */
    static float[] cuts(Binding bind, float ys, float ye) {
        List<Float> c = new ArrayList<>();
        c.add(ys);
        c.add(ye);
        if (bind.rigid < 0) {
            for (int k = 1; k < 6; k++) {
                c.add(ys + (ye - ys) * k / 6);
            }
            List<Float> extra = new ArrayList<>();
            for (float off : new float[] {-1.5f, -0.75f, 0, 0.75f, 1.5f}) {
                extra.add(bind.joint + off);
            }
            if (bind.tip >= 0) {
                float tt = bind.tipTop, tb = bind.tipBottom;
                extra.add(tt);
                extra.add(tt + (tb - tt) * 0.25f);
                extra.add(tt + (tb - tt) * 0.5f);
                extra.add(tt + (tb - tt) * 0.75f);
            }
            for (float e : extra) {
                if (e > ys + 0.0001f && e < ye - 0.0001f) {
                    c.add(e);
                }
            }
        }
        c.sort(Float::compare);
        List<Float> out = new ArrayList<>();
        for (float f : c) {
            if (out.isEmpty() || f - out.get(out.size() - 1) > 0.0001f) {
                out.add(f);
            }
        }
        float[] a = new float[out.size()];
        for (int i = 0; i < a.length; i++) {
            a[i] = out.get(i);
        }
        return a;
    }

    private static void quad(Builder b, Binding bind, float nx, float ny, float nz, float[] v) {
        int first = b.pos.size() / 3;
        for (int k = 0; k < 4; k++) {
            float x = v[k * 5], y = v[k * 5 + 1], z = v[k * 5 + 2];
            b.pos.add(x);
            b.pos.add(y);
            b.pos.add(z);
            b.nrm.add(nx);
            b.nrm.add(ny);
            b.nrm.add(nz);
            b.uv.add(v[k * 5 + 3]);
            b.uv.add(v[k * 5 + 4]);
            weights(bind, y, b);
            b.faces.add(first + k);
        }
    }

    /** Fills the four bone slots of a vertex at height y: upper, lower, tip, skipping zero weights. */
    private static void weights(Binding bind, float y, Builder b) {
        int[] bones = {-1, -1, -1, -1};
        float[] w = new float[4];
        if (bind.rigid >= 0) {
            bones[0] = bind.rigid;
            w[0] = 1;
        } else {
            float t = Math.max(0, Math.min(1, (y - (bind.joint - BLEND_HALF_WIDTH)) / (2 * BLEND_HALF_WIDTH)));
            float upper = t, lower = 1 - t, tip = 0;
            if (bind.tip >= 0 && y < bind.tipTop) {
                float f = Math.max(0, Math.min(1, (bind.tipTop - y) / (bind.tipTop - bind.tipBottom)));
                tip = Math.min(f * 0.5f, lower);
                lower -= tip;
            }
            int s = 0;
            int[] ids = {bind.upper, bind.lower, bind.tip};
            float[] ws = {upper, lower, tip};
            for (int i = 0; i < 3; i++) {
                if (ws[i] != 0) {
                    bones[s] = ids[i];
                    w[s] = ws[i];
                    s++;
                }
            }
        }
        for (int s = 0; s < 4; s++) {
            b.bn.add(bones[s]);
            b.wt.add(w[s]);
        }
    }
}
