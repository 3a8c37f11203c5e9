package org.lwjgl;

public class PointerBuffer {
    PointerBuffer() {}

    public int limit() {
        throw new UnsupportedOperationException("compile-only");
    }

    public long get(int index) {
        throw new UnsupportedOperationException("compile-only");
    }
}
