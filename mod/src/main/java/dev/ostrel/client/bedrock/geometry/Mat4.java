package dev.ostrel.client.bedrock.geometry;

/** Row-major 4 x 4 float matrices in place, without allocation. */
final class Mat4 {
    private Mat4() {}

    static void identity(float[] m) {
        for (int i = 0; i < 16; i++) {
            m[i] = (i % 5 == 0) ? 1 : 0;
        }
    }

    /** m = m x T(x, y, z). */
    static void translate(float[] m, float x, float y, float z) {
        for (int r = 0; r < 3; r++) {
            m[r * 4 + 3] += m[r * 4] * x + m[r * 4 + 1] * y + m[r * 4 + 2] * z;
        }
        m[15] += m[12] * x + m[13] * y + m[14] * z;
    }

    /** m = m x R where R rotates by angle (radians) about axis 0 = X, 1 = Y, 2 = Z. */
    static void rotate(float[] m, int axis, float angle) {
        if (angle == 0) {
            return;
        }
        float c = (float) Math.cos(angle);
        float s = (float) Math.sin(angle);
        int a;
        int b;
        switch (axis) {
            case 0 -> { a = 1; b = 2; }
            case 1 -> { a = 2; b = 0; }
            default -> { a = 0; b = 1; }
        }
        // Columns a and b mix: new col a = c*a + s*b, new col b = -s*a + c*b.
        for (int r = 0; r < 4; r++) {
            float ca = m[r * 4 + a];
            float cb = m[r * 4 + b];
            m[r * 4 + a] = ca * c + cb * s;
            m[r * 4 + b] = -ca * s + cb * c;
        }
    }

    static void scale(float[] m, float x, float y, float z) {
        for (int r = 0; r < 4; r++) {
            m[r * 4] *= x;
            m[r * 4 + 1] *= y;
            m[r * 4 + 2] *= z;
        }
    }

    static void transformPoint(float[] m, float x, float y, float z, float[] out) {
        out[0] = m[0] * x + m[1] * y + m[2] * z + m[3];
        out[1] = m[4] * x + m[5] * y + m[6] * z + m[7];
        out[2] = m[8] * x + m[9] * y + m[10] * z + m[11];
    }
}
