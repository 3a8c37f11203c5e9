package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.GpuFrameTimer;

/** Forces the game's GPU timer gate open while the benchmark is armed. */
public final class MinecraftGpuTimerMixin {
    private MinecraftGpuTimerMixin() {}

    public static boolean ostrel$gpuTimerGate(boolean gate) {
        return GpuFrameTimer.gate(gate);
    }
}
