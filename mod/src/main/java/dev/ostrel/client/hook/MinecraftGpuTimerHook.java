package dev.ostrel.client.hook;

import dev.ostrel.client.perf.GpuFrameTimer;

/** Forces the game's GPU timer gate open while the benchmark is armed. */
public final class MinecraftGpuTimerHook {
    private MinecraftGpuTimerHook() {}

    public static boolean gpuTimerGate(boolean gate) {
        return GpuFrameTimer.gate(gate);
    }
}
