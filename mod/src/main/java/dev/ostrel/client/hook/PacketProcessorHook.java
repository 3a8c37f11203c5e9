package dev.ostrel.client.hook;

import dev.ostrel.client.perf.PacketBudget;

/** Budgeted packet drain, or timing of the game's own drain. */
public final class PacketProcessorHook {
    private PacketProcessorHook() {}

    /** True cancels the game's drain: it was done here within the budget. */
    public static boolean processQueuedPackets(PacketBudget.PacketQueue queue, boolean onGameThread,
                                                      boolean levelLoaded) {
        PacketBudget budget = PacketBudget.get();
        if (!budget.active(onGameThread, levelLoaded)) {
            budget.beginUnbudgeted(queue.size());
            return false;
        }
        budget.drain(queue);
        return true;
    }

    public static void processQueuedPacketsReturn() {
        PacketBudget.get().endUnbudgeted();
    }
}
