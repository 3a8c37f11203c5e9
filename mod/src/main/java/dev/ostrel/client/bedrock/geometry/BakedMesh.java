package dev.ostrel.client.bedrock.geometry;

/**
 * A bone's quads, 4 vertices each, 8 floats per vertex: position (game model units, before any bone
 * transform), u, v (0..1) and normal. Immutable; may be shared between threads.
 */
public final class BakedMesh {
    public static final int VERTICES_PER_QUAD = 4;
    public static final int STRIDE = 8;
    public static final BakedMesh EMPTY = new BakedMesh(new float[0], null, new int[0]);

    private final float[] data;
    private final String[] skin;
    private final int[] cubeQuads;

    public BakedMesh(float[] data, String[] skin, int[] cubeQuads) {
        if (data.length % (VERTICES_PER_QUAD * STRIDE) != 0) {
            throw new GeometryParseException("mesh data is not a whole number of quads: " + data.length);
        }
        this.data = data;
        this.skin = skin;
        this.cubeQuads = cubeQuads;
    }

    public int vertexCount() {
        return data.length / STRIDE;
    }

    public int quadCount() {
        return data.length / (STRIDE * VERTICES_PER_QUAD);
    }

    public boolean isEmpty() {
        return data.length == 0;
    }

    /** Value {@code k} (0..7) of vertex {@code i}. */
    public float get(int vertex, int k) {
        return data[vertex * STRIDE + k];
    }

    /** The eight values of a vertex copied into {@code out}. */
    public void vertex(int vertex, float[] out) {
        System.arraycopy(data, vertex * STRIDE, out, 0, STRIDE);
    }

    /** The skin bone name of a vertex, or null (the bone itself). */
    public String skinName(int vertex) {
        return skin == null ? null : skin[vertex];
    }

    public boolean hasSkin() {
        return skin != null;
    }

    /** Quads each cube produced, in cube order. */
    public int cubeQuadCount(int cube) {
        return cubeQuads[cube];
    }

    public int cubeCount() {
        return cubeQuads.length;
    }

    float[] data() {
        return data;
    }
}
