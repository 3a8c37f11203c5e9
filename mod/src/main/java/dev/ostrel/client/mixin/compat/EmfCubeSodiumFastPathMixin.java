package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.perf.EmfSodiumCubeEncoder;
import dev.ostrel.client.perf.PerfTweaks;

/** Bakes entity-model cubes once and writes them through Sodium; true cancels. */
public final class EmfCubeSodiumFastPathMixin {
    private EmfCubeSodiumFastPathMixin() {}

    public static boolean ostrel$compile(Object cube) {
        return PerfTweaks.emfCubeFastPath() && EmfSodiumCubeEncoder.compile(cube);
    }
}
