package dev.ostrel.client.perf;

/** Drains queued packets within a time budget. */
public final class PacketBudget {
    private PacketBudget() {}

    /** Whether the drain was done here (the game's own drain is then skipped). */
    public static boolean drain() {
        return false;
    }

    public static void drainEnded() {}
}
