package org.joml;

public class Matrix3x2fStack extends Matrix3x2f {
    public Matrix3x2fStack pushMatrix() {
        throw new UnsupportedOperationException("compile-only");
    }

    public Matrix3x2fStack popMatrix() {
        throw new UnsupportedOperationException("compile-only");
    }
}
