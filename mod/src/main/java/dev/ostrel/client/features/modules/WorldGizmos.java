package dev.ostrel.client.features.modules;

/** Chunk borders and the block overlay. */
public final class WorldGizmos {
    private WorldGizmos() {}

    public static void emit(Object gizmos) {}
}
