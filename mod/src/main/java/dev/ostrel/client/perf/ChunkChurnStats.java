package dev.ostrel.client.perf;

/** Times the chunk work of each frame for the benchmark report. */
public final class ChunkChurnStats {
    private ChunkChurnStats() {}

    public static void frameEdge() {}

    public static void cullWaitStart() {}

    public static void cullWaitEnd() {}

    public static void buildsStart() {}

    public static void buildsEnd() {}

    public static void eventsStart() {}

    public static void eventsEnd() {}
}
