package dev.ostrel.client.perf;

/** Times a world join from its start to the first frame in the world. */
public final class JoinSpan {
    private JoinSpan() {}

    private static volatile boolean ready;
    private static volatile long joinStartNanos = -1;

    public static void init() {
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }

    /** The start of a singleplayer join. */
    public static void stampSingleplayerJoin() {
        joinStartNanos = dev.ostrel.client.platform.Platform.get().clock().nanoTime();
    }

    public static long joinStartNanos() {
        return joinStartNanos;
    }
}
