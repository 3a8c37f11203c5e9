package org.joml;

public class Matrix3x2fStack extends Matrix3x2f {
    private Matrix3x2fStack() {}

    public Matrix3x2fStack pushMatrix() {
        throw new UnsupportedOperationException("compile-only");
    }

    public Matrix3x2fStack popMatrix() {
        throw new UnsupportedOperationException("compile-only");
    }
}
