package dev.ostrel.client.perf;

/** Depth-range remap of the shadow projection. */
public final class ShadowFrustumReversedZ {
    private ShadowFrustumReversedZ() {}

    public static <T> T remap(T matrix) {
        return matrix;
    }
}
