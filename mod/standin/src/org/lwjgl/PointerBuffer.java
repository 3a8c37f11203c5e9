package org.lwjgl;

/** The stand-in's buffer of native handles, as the window library hands out its monitors. */
public class PointerBuffer {
    private final long[] values;

    PointerBuffer() {
        this(new long[0]);
    }

    /** Only the stand-in's window library makes these. */
    private PointerBuffer(long[] values) {
        this.values = values.clone();
    }

    public int limit() {
        return values.length;
    }

    public long get(int index) {
        return values[index];
    }
}
