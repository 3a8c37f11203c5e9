package dev.ostrel.client.perf;

/** The game's GPU timestamp query, read once per frame and forced on while the benchmark is armed. */
public final class GpuFrameTimer {
    private GpuFrameTimer() {}

    static final int STALE_LIMIT = 8;

    private static volatile boolean attached;
    private static volatile long latest;
    private static long forced;
    private static long fresh;
    private static long lastSeen = Long.MIN_VALUE;
    private static int unchanged;
    private static volatile long published = -1;

    /** The frame hook: the query's latest value; returns whether the game's gate is to be open. */
    public static boolean gate(boolean gameGate) {
        attached = true;
        if (!gameGate && benchForcesRing()) {
            synchronized (GpuFrameTimer.class) {
                forced++;
            }
            return true;
        }
        return gameGate;
    }

    public static void noteGate(long queryValue, boolean forcedOpen) {
        attached = true;
        latest = queryValue;
        if (forcedOpen) {
            synchronized (GpuFrameTimer.class) {
                forced++;
            }
        }
    }

    /** The GPU time of the latest frame in ns, or -1 when unavailable or stale. */
    public static synchronized long sampleFrame() {
        if (!attached) {
            return -1;
        }
        long v = latest;
        if (v <= 0) {
            lastSeen = v;
            published = -1;
            return -1;
        }
        if (v == lastSeen) {
            unchanged++;
            if (unchanged > STALE_LIMIT) {
                published = -1;
                return -1;
            }
            return v;
        }
        unchanged = 0;
        lastSeen = v;
        fresh++;
        published = v;
        return v;
    }

    public static long lastNanos() {
        return published;
    }

    public static boolean engaged() {
        return attached && freshSamples() > 0;
    }

    public static synchronized long gateHits() {
        return forced;
    }

    public static synchronized long freshSamples() {
        return fresh;
    }

    public static boolean benchForcesRing() {
        return PerfFrames.benchArmed();
    }

    /** Why the GPU time is (un)available, as written into the benchmark report. */
    public static String source() {
        if (!attached) {
            return "unavailable: the runTick gate hook never ran \u2014 the game's GPU timer gate is not bound "
                    + "(no versioned 26.x source shows the debug entries' check inside Minecraft.renderFrame)";
        }
        if (gateHits() == 0 && !benchForcesRing()) {
            return "unavailable: the bench was not armed, so vanilla's TimerQuery gate was left as the player set it";
        }
        if (freshSamples() == 0) {
            return "unavailable: vanilla's TimerQuery ring never completed a rotation \u2014 the backend's timestamp "
                    + "queries never reported GL_QUERY_RESULT_AVAILABLE";
        }
        return "vanilla com.mojang.blaze3d.systems.TimerQuery (3-rotation timestamp-query ring, polled "
                + "non-blockingly via GL_QUERY_RESULT_AVAILABLE), gate forced on by OstrelBench.ENABLED; the span "
                + "brackets top-of-runTick to the window blit, i.e. before submit() and present()";
    }

    static synchronized void reset() {
        attached = false;
        latest = 0;
        forced = 0;
        fresh = 0;
        lastSeen = Long.MIN_VALUE;
        unchanged = 0;
        published = -1;
    }
}
