package dev.ostrel.client.perf;

/** Parks far chunk rebuild requests and releases them when due. */
public final class ChunkCoalesce {
    private ChunkCoalesce() {}

    /** Whether the rebuild request was parked. */
    public static boolean park(int x, int y, int z, boolean important) {
        return false;
    }

    public static void releaseDue() {}

    public static void discard() {}
}
