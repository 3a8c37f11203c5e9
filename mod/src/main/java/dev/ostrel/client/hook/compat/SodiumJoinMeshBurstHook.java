package dev.ostrel.client.hook.compat;

import dev.ostrel.client.perf.JoinSmoothing;
import dev.ostrel.client.perf.PerfTweaks;

/** Raises Sodium's chunk build budget while a join burst runs. */
public final class SodiumJoinMeshBurstHook {
    private SodiumJoinMeshBurstHook() {}

    public static long getTotalRemainingDuration(long nanos) {
        return PerfTweaks.joinMeshBurst() ? JoinSmoothing.burstDuration(nanos) : nanos;
    }

    public static long budgetDuration(long nanos) {
        return PerfTweaks.joinMeshBurst() ? JoinSmoothing.burstDuration(nanos) : nanos;
    }

    public static long budgetSize(long size) {
        return PerfTweaks.joinMeshBurst() ? JoinSmoothing.burstSize(size) : size;
    }
}
