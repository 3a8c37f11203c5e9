package org.joml;

import java.util.ArrayDeque;
import java.util.Deque;

/** The stand-in's transform stack: a push keeps the transform, a pop brings it back. */
public class Matrix3x2fStack extends Matrix3x2f {
    private Matrix3x2fStack() {}

    private final Deque<float[]> saved = new ArrayDeque<>();

    public Matrix3x2fStack pushMatrix() {
        saved.push(m.clone());
        return this;
    }

    public Matrix3x2fStack popMatrix() {
        if (saved.isEmpty()) {
            throw new IllegalStateException("popMatrix without a pushMatrix");
        }
        System.arraycopy(saved.pop(), 0, m, 0, m.length);
        return this;
    }
}
