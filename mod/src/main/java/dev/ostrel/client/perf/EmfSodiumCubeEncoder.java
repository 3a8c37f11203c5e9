package dev.ostrel.client.perf;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.List;

/**
 * The entity-model mod's custom cubes, baked once into flat polygon arrays and written as the game's
 * entity vertex records (36 bytes per vertex, little-endian) for Sodium's vertex writer. A cube that
 * cannot be baked keeps the empty array, so it is never baked again and always takes the mod's own path.
 */
public final class EmfSodiumCubeEncoder {
    static final int FLOATS_PER_POLYGON = 23;
    static final int MAX_POLYGONS = 64;
    public static final int VERTEX_BYTES = 36;
    static final float[] UNSUPPORTED = new float[0];

    /** A cube polygon as the entity-model mod holds it. */
    public interface Polygon {
        float normalX();

        float normalY();

        float normalZ();

        int vertexCount();

        /** Vertex i's position in model units (16 per block) and texture coordinates. */
        float x(int i);

        float y(int i);

        float z(int i);

        float u(int i);

        float v(int i);
    }

    private EmfSodiumCubeEncoder() {}

    /** 23 floats per polygon: the normal, then x/16, y/16, z/16, u, v of each of 4 vertices; empty when unsupported. */
    public static float[] bake(List<? extends Polygon> polygons) {
        int n = polygons == null ? 0 : polygons.size();
        if (n == 0 || n > MAX_POLYGONS) {
            return UNSUPPORTED;
        }
        float[] out = new float[n * FLOATS_PER_POLYGON];
        for (int p = 0; p < n; p++) {
            Polygon poly = polygons.get(p);
            if (poly.vertexCount() != 4) {
                return UNSUPPORTED;
            }
            int o = p * FLOATS_PER_POLYGON;
            out[o] = poly.normalX();
            out[o + 1] = poly.normalY();
            out[o + 2] = poly.normalZ();
            for (int i = 0; i < 4; i++) {
                int v = o + 3 + i * 5;
                out[v] = poly.x(i) / 16f;
                out[v + 1] = poly.y(i) / 16f;
                out[v + 2] = poly.z(i) / 16f;
                out[v + 3] = poly.u(i);
                out[v + 4] = poly.v(i);
            }
        }
        return out;
    }

    /** The number of bytes {@link #encode} writes for a baked array. */
    public static int bytesFor(float[] baked) {
        return baked.length / FLOATS_PER_POLYGON * 4 * VERTEX_BYTES;
    }

    /**
     * Writes every polygon's four vertices at the buffer's position: positions through the pose
     * (column-major 4×4, m&lt;column&gt;&lt;row&gt;), normals through the normal matrix (column-major 3×3),
     * the colour turned from ARGB to ABGR. The buffer's position advances by {@link #bytesFor}.
     */
    public static void encode(ByteBuffer out, float[] pose, float[] normal, float[] baked, int light, int overlay, int argb) {
        ByteBuffer b = out.order(ByteOrder.LITTLE_ENDIAN);
        int abgr = (argb & 0xFF00FF00) | ((argb >>> 16) & 0xFF) | ((argb & 0xFF) << 16);
        for (int o = 0; o + FLOATS_PER_POLYGON <= baked.length; o += FLOATS_PER_POLYGON) {
            float nx = baked[o];
            float ny = baked[o + 1];
            float nz = baked[o + 2];
            int packed = pack(normal[0] * nx + normal[3] * ny + normal[6] * nz)
                    | pack(normal[1] * nx + normal[4] * ny + normal[7] * nz) << 8
                    | pack(normal[2] * nx + normal[5] * ny + normal[8] * nz) << 16;
            for (int i = 0; i < 4; i++) {
                int v = o + 3 + i * 5;
                float x = baked[v];
                float y = baked[v + 1];
                float z = baked[v + 2];
                b.putFloat(Math.fma(pose[0], x, Math.fma(pose[4], y, pose[8] * z)) + pose[12]);
                b.putFloat(Math.fma(pose[1], x, Math.fma(pose[5], y, pose[9] * z)) + pose[13]);
                b.putFloat(Math.fma(pose[2], x, Math.fma(pose[6], y, pose[10] * z)) + pose[14]);
                b.putInt(abgr);
                b.putFloat(baked[v + 3]);
                b.putFloat(baked[v + 4]);
                b.putInt(overlay);
                b.putInt(light);
                b.putInt(packed);
            }
        }
    }

    static int pack(float c) {
        return (int) (Math.max(-1f, Math.min(1f, c)) * 127) & 0xFF;
    }

    /**
     * The hook's compile step. The cube's polygons and Sodium's vertex writer are not handed over here
     * (the writer and its native-memory push live in Sodium), so the cube takes the mod's own path and
     * the switch has no effect in the game.
     */
    public static boolean compile(Object cube) {
        return false;
    }
}
