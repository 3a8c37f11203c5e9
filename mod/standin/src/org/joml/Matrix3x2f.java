package org.joml;

/** The stand-in's 2D transform: a translation and a scale per axis (what the GUI uses of it). */
public class Matrix3x2f {
    Matrix3x2f() {}

    /** Translation x, y, then scale x, y. */
    final float[] m = {0, 0, 1, 1};

    public Matrix3x2f translate(float x, float y) {
        m[0] += m[2] * x;
        m[1] += m[3] * y;
        return this;
    }

    public Matrix3x2f scale(float x, float y) {
        m[2] *= x;
        m[3] *= y;
        return this;
    }
}
