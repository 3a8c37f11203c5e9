package org.joml;

public class Matrix3x2f {
    Matrix3x2f() {}

    public Matrix3x2f translate(float x, float y) {
        throw new UnsupportedOperationException("compile-only");
    }

    public Matrix3x2f scale(float x, float y) {
        throw new UnsupportedOperationException("compile-only");
    }
}
