package dev.ostrel.client.emotes.mesh;

import dev.ostrel.client.emotes.rig.Rig;
import java.util.List;

/** A quad mesh bound to the emote rig: per vertex position, normal, uv and four weighted bone slots. */
public final class CMesh {
    public static final List<String> LAYERS = List.of("base", "hat", "jacket", "left_sleeve", "right_sleeve",
            "left_pants", "right_pants");
    public static final int HAT = 1, JACKET = 2, LEFT_SLEEVE = 4, RIGHT_SLEEVE = 8, LEFT_PANTS = 16, RIGHT_PANTS = 32;
    public static final int ALL_LAYERS = 63;

    public record Layer(String name, int first, int count) {}

    public static final class MeshException extends Exception {
        public MeshException(String message) {
            super(message);
        }
    }

    public final String variant;
    public final int textureWidth, textureHeight, vertexCount;
    public final float[] positions, normals, uvs, weights;
    public final int[] bones, faces;
    public final List<Layer> layers;
    public final int[] faceBone;

    private CMesh(String variant, int tw, int th, float[] positions, float[] normals, float[] uvs, int[] bones,
            float[] weights, int[] faces, List<Layer> layers) {
        this.variant = variant;
        this.textureWidth = tw;
        this.textureHeight = th;
        this.vertexCount = positions.length / 3;
        this.positions = positions;
        this.normals = normals;
        this.uvs = uvs;
        this.bones = bones;
        this.weights = weights;
        this.faces = faces;
        this.layers = List.copyOf(layers);
        this.faceBone = new int[faces.length / 4];
        for (int f = 0; f < faceBone.length; f++) {
            float[] sum = new float[Rig.BONES];
            for (int k = 0; k < 4; k++) {
                int v = faces[f * 4 + k];
                for (int s = 0; s < 4; s++) {
                    int b = bones[v * 4 + s];
                    if (b >= 0) {
                        sum[b] += weights[v * 4 + s];
                    }
                }
            }
            int best = 0;
            for (int b = 1; b < Rig.BONES; b++) {
                if (sum[b] > sum[best]) {
                    best = b;
                }
            }
            faceBone[f] = best;
        }
    }

    public int faceCount() {
        return faces.length / 4;
    }

    /** Validates and builds; a failure reads "cmesh: ...". */
    public static CMesh of(String variant, int tw, int th, float[] positions, float[] normals, float[] uvs, int[] bones,
            float[] weights, int[] faces, List<Layer> layers) throws MeshException {
        if (!"wide".equals(variant) && !"slim".equals(variant)) {
            throw fail("variant must be wide or slim, got " + variant);
        }
        if (tw <= 0 || th <= 0) {
            throw fail("texture size must be positive");
        }
        int n = positions.length / 3;
        if (n == 0) {
            throw fail("mesh has no vertices");
        }
        if (positions.length != n * 3) {
            throw fail("positions length");
        }
        if (normals.length != n * 3) {
            throw fail("normals length");
        }
        if (uvs.length != n * 2) {
            throw fail("uvs length");
        }
        if (bones.length != n * 4) {
            throw fail("bone index length");
        }
        if (weights.length != n * 4) {
            throw fail("bone weight length");
        }
        if (faces.length == 0 || faces.length % 4 != 0) {
            throw fail("index count must be a multiple of 4");
        }
        for (float p : positions) {
            if (!Float.isFinite(p)) {
                throw fail("non-finite position");
            }
        }
        for (float p : normals) {
            if (!Float.isFinite(p)) {
                throw fail("non-finite normal");
            }
        }
        for (int i = 0; i < uvs.length; i++) {
            if (!(uvs[i] >= -0.00001f && uvs[i] <= 1.00001f)) {
                throw fail("uv out of 0..1 at " + (i / 2) + ": " + uvs[i]);
            }
        }
        for (int v = 0; v < n; v++) {
            double sum = 0;
            for (int s = 0; s < 4; s++) {
                float w = weights[v * 4 + s];
                int b = bones[v * 4 + s];
                if (!Float.isFinite(w) || w < 0) {
                    throw fail("bad weight on vertex " + v);
                }
                if (b == -1 && w != 0) {
                    throw fail("weight on an unbound slot, vertex " + v);
                }
                if (b < -1 || b >= Rig.BONES) {
                    throw fail("bone index out of range on vertex " + v + ": " + b);
                }
                sum += w;
            }
            if (Math.abs(sum - 1) > 0.00001) {
                throw fail("weights on vertex " + v + " sum to " + (float) sum);
            }
        }
        for (int f : faces) {
            if (f < 0 || f >= n) {
                throw fail("face index out of range: " + f);
            }
        }
        int next = 0;
        for (Layer l : layers) {
            if (l.first() != next) {
                throw fail("layer " + l.name() + " does not start at " + next);
            }
            if (l.count() <= 0) {
                throw fail("empty layer " + l.name());
            }
            next += l.count();
        }
        if (next != faces.length / 4) {
            throw fail("layers cover " + next + " of " + faces.length / 4 + " faces");
        }
        return new CMesh(variant, tw, th, positions, normals, uvs, bones, weights, faces, layers);
    }

    private static MeshException fail(String text) {
        return new MeshException("cmesh: " + text);
    }

    /** The mask bit of a layer; 0 for "base", which is always drawn. */
    public static int layerBit(String name) {
        int i = LAYERS.indexOf(name);
        return i <= 0 ? 0 : 1 << (i - 1);
    }
}
