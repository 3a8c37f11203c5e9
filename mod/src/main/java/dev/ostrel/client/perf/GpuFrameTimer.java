package dev.ostrel.client.perf;

import dev.ostrel.client.OstrelBench;

/** Opens the game's GPU timer gate while the benchmark is armed. */
public final class GpuFrameTimer {
    private GpuFrameTimer() {}

    public static boolean gate(boolean gameGate) {
        return gameGate || OstrelBench.armed();
    }
}
