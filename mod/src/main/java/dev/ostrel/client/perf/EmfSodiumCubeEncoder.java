package dev.ostrel.client.perf;

/** Bakes entity-model cubes once and writes them through Sodium's writer. */
public final class EmfSodiumCubeEncoder {
    private EmfSodiumCubeEncoder() {}

    public static boolean compile(Object cube) {
        return false;
    }
}
