package dev.ostrel.client.perf;

/** Builds the terrain draw list itself, timed and counted. */
public final class TerrainSpike {
    private TerrainSpike() {}

    /** Whether the draw list was built here (the game's own preparation is then skipped). */
    public static boolean prepare() {
        return false;
    }
}
