package dev.ostrel.client.platform;

/**
 * The game's custom-geometry submission, as the model and particle engines use it: a callback that
 * writes vertices into the game's vertex consumer under a pose. The game's consumer stays behind
 * {@link VertexSink}; tests and the developer export record the calls instead.
 */
public final class CustomGeometry {
    private CustomGeometry() {}

    /** Takes a frame's custom geometry; the callback may be run at once or later in the frame. */
    public interface Collector {
        void submitCustomGeometry(Pose pose, String renderType, Callback callback);
    }

    /** Writes the vertices of one submission. */
    public interface Callback {
        void emit(Pose pose, VertexSink sink);
    }

    /** One vertex in the game's entity format: position, colour, UV, overlay, light, normal. */
    public interface VertexSink {
        void vertex(float x, float y, float z, int argb, float u, float v, int overlay, int light, float nx, float ny,
                float nz);
    }

    /** The current pose matrix (row-major 4 x 4) and its normal matrix (row-major 3 x 3). */
    public static final class Pose {
        public final float[] matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        public final float[] normal = {1, 0, 0, 0, 1, 0, 0, 0, 1};

        public static Pose identity() {
            return new Pose();
        }

        public Pose copy() {
            Pose p = new Pose();
            System.arraycopy(matrix, 0, p.matrix, 0, 16);
            System.arraycopy(normal, 0, p.normal, 0, 9);
            return p;
        }

        public Pose translate(float x, float y, float z) {
            for (int r = 0; r < 3; r++) {
                matrix[r * 4 + 3] += matrix[r * 4] * x + matrix[r * 4 + 1] * y + matrix[r * 4 + 2] * z;
            }
            return this;
        }

        public void transformPosition(float x, float y, float z, float[] out) {
            float[] m = matrix;
            out[0] = m[0] * x + m[1] * y + m[2] * z + m[3];
            out[1] = m[4] * x + m[5] * y + m[6] * z + m[7];
            out[2] = m[8] * x + m[9] * y + m[10] * z + m[11];
        }

        public void transformNormal(float x, float y, float z, float[] out) {
            float[] n = normal;
            out[0] = n[0] * x + n[1] * y + n[2] * z;
            out[1] = n[3] * x + n[4] * y + n[5] * z;
            out[2] = n[6] * x + n[7] * y + n[8] * z;
        }
    }
}
