package dev.ostrel.client.hook.compat;

import dev.ostrel.client.perf.EmfSodiumCubeEncoder;
import dev.ostrel.client.perf.PerfTweaks;

/** Bakes entity-model cubes once and writes them through Sodium; true cancels. */
public final class EmfCubeSodiumFastPathHook {
    private EmfCubeSodiumFastPathHook() {}

    public static boolean compile(Object cube) {
        return PerfTweaks.emfCubeFastPath() && EmfSodiumCubeEncoder.compile(cube);
    }
}
