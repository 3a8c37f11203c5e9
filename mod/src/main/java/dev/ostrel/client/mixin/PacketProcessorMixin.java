package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.PacketBudget;
import dev.ostrel.client.perf.PerfTweaks;

/** Budgeted packet drain, or timing of the game's own drain. */
public final class PacketProcessorMixin {
    private PacketProcessorMixin() {}

    /** True cancels the game's drain: it was done within the budget. */
    public static boolean ostrel$processQueuedPackets() {
        return PerfTweaks.packetBudget() && PacketBudget.drain();
    }

    public static void ostrel$processQueuedPacketsReturn() {
        PacketBudget.drainEnded();
    }
}
