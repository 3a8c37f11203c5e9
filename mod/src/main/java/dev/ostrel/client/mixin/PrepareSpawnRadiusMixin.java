package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.JoinSmoothing;

/** Shrinks the spawn preparation radius to 1 when slim spawn is on. */
public final class PrepareSpawnRadiusMixin {
    private PrepareSpawnRadiusMixin() {}

    public static int ostrel$radius(int radius) {
        return JoinSmoothing.spawnRadius(radius);
    }
}
