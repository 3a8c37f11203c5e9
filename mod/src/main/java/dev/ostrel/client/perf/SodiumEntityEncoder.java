package dev.ostrel.client.perf;

/** Writes entity quads through Sodium's vertex encoder. */
public final class SodiumEntityEncoder {
    private SodiumEntityEncoder() {}

    /** Whether the quad was written here. */
    public static boolean writeQuad(Object buffer, Object quad) {
        return false;
    }
}
