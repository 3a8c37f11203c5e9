package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.perf.JoinSmoothing;
import dev.ostrel.client.perf.PerfTweaks;

/** Raises Sodium's chunk build budget while a join burst runs. */
public final class SodiumJoinMeshBurstMixin {
    private SodiumJoinMeshBurstMixin() {}

    public static long ostrel$getTotalRemainingDuration(long nanos) {
        return PerfTweaks.joinMeshBurst() ? JoinSmoothing.burstDuration(nanos) : nanos;
    }

    public static long ostrel$budgetDuration(long nanos) {
        return PerfTweaks.joinMeshBurst() ? JoinSmoothing.burstDuration(nanos) : nanos;
    }

    public static long ostrel$budgetSize(long size) {
        return PerfTweaks.joinMeshBurst() ? JoinSmoothing.burstSize(size) : size;
    }
}
