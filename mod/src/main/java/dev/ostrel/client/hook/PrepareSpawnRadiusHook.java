package dev.ostrel.client.hook;

import dev.ostrel.client.perf.JoinSmoothing;

/** Shrinks the spawn preparation radius to 1 when slim spawn is on. */
public final class PrepareSpawnRadiusHook {
    private PrepareSpawnRadiusHook() {}

    public static int radius(int radius) {
        return JoinSmoothing.spawnRadius(radius);
    }
}
