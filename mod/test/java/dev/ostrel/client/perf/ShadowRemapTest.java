package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotSame;

import org.junit.jupiter.api.Test;

/** The shadow projection's depth-range remap on a matrix of the game's accessor shape. */
class ShadowRemapTest {
    /** A matrix with public element accessors mCR() / mCR(float) and a copy constructor, column-major. */
    public static final class Mat {
        final float[] m;

        public Mat(float[] m) {
            this.m = m.clone();
        }

        public Mat(Mat o) {
            this(o.m);
        }

        public float m02() { return m[2]; }
        public float m12() { return m[6]; }
        public float m22() { return m[10]; }
        public float m32() { return m[14]; }
        public float m03() { return m[3]; }
        public float m13() { return m[7]; }
        public float m23() { return m[11]; }
        public float m33() { return m[15]; }
        public Mat m02(float v) { m[2] = v; return this; }
        public Mat m12(float v) { m[6] = v; return this; }
        public Mat m22(float v) { m[10] = v; return this; }
        public Mat m32(float v) { m[14] = v; return this; }
    }

    @Test
    void theThirdRowBecomesTwiceItLessTheFourthOnACopy() {
        // an orthographic-like projection with a perspective-like fourth row, so every term counts
        float[] p = {1, 0, 0.5f, 0.25f, 0, 2, -0.5f, 0.75f, 0, 0, -0.1f, -1, 3, 4, 0.2f, 1};
        float[] want = p.clone();
        want[2] = 0.75f;
        want[6] = -1.75f;
        want[10] = 0.8f;
        want[14] = -0.6f;
        assertArrayEquals(want, ShadowFrustumReversedZ.remap(p), 1e-6f);

        Mat original = new Mat(p);
        Mat out = ShadowFrustumReversedZ.remap(original);
        assertNotSame(original, out);
        assertArrayEquals(want, out.m, 1e-6f);
        assertArrayEquals(p, original.m, "Iris's own matrix is left as it was");

        // clip depth z becomes 2z - w for a point
        float[] point = {1.5f, -2, 3, 1};
        float z = 0;
        float w = 0;
        float z2 = 0;
        for (int c = 0; c < 4; c++) {
            z += p[c * 4 + 2] * point[c];
            w += p[c * 4 + 3] * point[c];
            z2 += out.m[c * 4 + 2] * point[c];
        }
        assertEquals(2 * z - w, z2, 1e-5f);
    }
}
