package dev.ostrel.client.perf;

/** Smooths a world join: instant loading-screen close, slim spawn area, mesh bursts. */
public final class JoinSmoothing {
    private JoinSmoothing() {}

    private static volatile boolean screenOpen;

    public static void noteScreen(boolean open) {
        screenOpen = open;
        PacketBudget.get().noteScreen(open);
    }

    public static boolean screenOpen() {
        return screenOpen;
    }

    public static int closeDelayMillis(int gameDelay) {
        return PerfTweaks.joinInstantClose() ? 0 : gameDelay;
    }

    public static int spawnRadius(int radius) {
        return PerfTweaks.joinSpawnSlim() ? Math.min(radius, 1) : radius;
    }

    /** Whether a join burst is running: the switch on and a screen open. */
    public static boolean burst() {
        return PerfTweaks.joinMeshBurst() && screenOpen;
    }

    public static boolean uploadStaged(boolean gameValue) {
        return burst() ? false : gameValue;
    }

    public static long burstDuration(long nanos) {
        return burst() ? Math.max(nanos, 1_000_000_000L) : nanos;
    }

    public static long burstSize(long size) {
        if (!burst()) {
            return size;
        }
        return size > Long.MAX_VALUE / 4 ? size : size * 4;
    }
}
