package dev.ostrel.client.perf;

import dev.ostrel.client.base.OstrelLog;
import java.lang.reflect.Constructor;

/**
 * Depth-range remap of the shadow projection: the clipping planes are built from a copy whose third
 * row is twice the third row minus the fourth (m<sub>c2</sub> = 2·m<sub>c2</sub> − m<sub>c3</sub> for
 * every column c), which turns a clip depth z into 2z − w. The game's matrix is reached through its
 * public element accessors {@code mCR()} and {@code mCR(float)} and its copy constructor.
 */
public final class ShadowFrustumReversedZ {
    private ShadowFrustumReversedZ() {}

    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static volatile boolean off;

    /** The remapped third row of a column-major 4×4 matrix, as a new array. */
    public static float[] remap(float[] m) {
        float[] out = m.clone();
        for (int c = 0; c < 4; c++) {
            out[c * 4 + 2] = 2 * m[c * 4 + 2] - m[c * 4 + 3];
        }
        return out;
    }

    /** A remapped copy of the matrix; the matrix itself when it is null or cannot be read (warned once). */
    @SuppressWarnings("unchecked")
    public static <T> T remap(T matrix) {
        if (matrix == null || off) {
            return matrix;
        }
        if (matrix instanceof float[] a) {
            return (T) remap(a);
        }
        try {
            Class<?> type = matrix.getClass();
            T copy = (T) copyConstructor(type).newInstance(matrix);
            for (int c = 0; c < 4; c++) {
                float z = ((Number) type.getMethod("m" + c + "2").invoke(matrix)).floatValue();
                float w = ((Number) type.getMethod("m" + c + "3").invoke(matrix)).floatValue();
                type.getMethod("m" + c + "2", float.class).invoke(copy, 2 * z - w);
            }
            return copy;
        } catch (ReflectiveOperationException | RuntimeException e) {
            off = true;
            LOG.warn("Ostrel: shadow depth-range fix off ({})", e.toString());
            return matrix;
        }
    }

    private static Constructor<?> copyConstructor(Class<?> type) throws NoSuchMethodException {
        for (Constructor<?> k : type.getConstructors()) {
            if (k.getParameterCount() == 1 && k.getParameterTypes()[0].isAssignableFrom(type)) {
                return k;
            }
        }
        throw new NoSuchMethodException(type.getName() + " has no copy constructor");
    }

    /** Whether a failure switched the remap off for this game. */
    static boolean switchedOff() {
        return off;
    }
}
