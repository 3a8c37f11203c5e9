package dev.ostrel.client.perf;

/** Submits terrain groups as one multi-draw where eligible. */
public final class TerrainMultiDraw {
    private TerrainMultiDraw() {}

    /** Whether the group was submitted here. */
    public static boolean renderGroup(Object group) {
        return false;
    }
}
