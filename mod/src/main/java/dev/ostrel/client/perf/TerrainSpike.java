package dev.ostrel.client.perf;

/**
 * The terrain figures of each frame: draws and draw groups per layer, visible and drawn sections, and
 * the preparation and submission times, published at the start of the next frame so readers see the
 * last complete one. Render thread writes; other threads read plain snapshots.
 */
public final class TerrainSpike {
    public static final String[] LAYERS = {"solid", "cutout", "translucent"};
    static final double EMA = 1.0 / 30;

    /** One finished frame. */
    public record Frame(int[] draws, int[] groups, int visited, int drawn, long prepareNanos, long submitNanos) {
        public int totalDraws() {
            return draws[0] + draws[1] + draws[2];
        }

        public int totalGroups() {
            return groups[0] + groups[1] + groups[2];
        }
    }

    private static final TerrainSpike INSTANCE = new TerrainSpike();

    private int[] draws = new int[3];
    private int[] groups = new int[3];
    private int visited;
    private int drawn;
    private long prepare;
    private long submit;
    private boolean open;
    private volatile Frame last;
    private volatile double prepareAvg;
    private volatile double submitAvg;
    private volatile long frames;

    public static TerrainSpike get() {
        return INSTANCE;
    }

    /** Starts a frame: the previous one is published and averaged. */
    public void beginFrame() {
        if (open) {
            last = new Frame(draws, groups, visited, drawn, prepare, submit);
            prepareAvg = frames == 0 ? prepare : prepareAvg + (prepare - prepareAvg) * EMA;
            submitAvg = frames == 0 ? submit : submitAvg + (submit - submitAvg) * EMA;
            frames++;
        }
        open = true;
        draws = new int[3];
        groups = new int[3];
        visited = 0;
        drawn = 0;
        prepare = 0;
        submit = 0;
    }

    public void noteLayer(int layer, int layerDraws, int layerGroups) {
        draws[layer] += layerDraws;
        groups[layer] += layerGroups;
    }

    public void noteSections(int visitedSections, int drawnSections) {
        visited += visitedSections;
        drawn += drawnSections;
    }

    public void notePrepareNanos(long nanos) {
        prepare += nanos;
    }

    public void noteSubmitNanos(long nanos) {
        submit += nanos;
    }

    /** The last complete frame, or null before the first. */
    public Frame last() {
        return last;
    }

    public double prepareAvgNanos() {
        return prepareAvg;
    }

    public double submitAvgNanos() {
        return submitAvg;
    }

    public long frames() {
        return frames;
    }

    /**
     * The averaged submission time as a share of the frame (milliseconds), less the averaged present
     * and fence waits when those are measured; 100 when the frame is not longer than the submission.
     */
    public double submitSharePercent(double frameMs, double presentWaitMs, double fenceWaitMs) {
        double s = submitAvg / 1e6;
        if (s <= 0 || frameMs <= 0) {
            return 0;
        }
        double f = frameMs - presentWaitMs - fenceWaitMs;
        return f <= s ? 100 : s / f * 100;
    }

    /** Whether the draw-list build has been taken over (it is the game's own while the hook is absent). */
    public static boolean prepare() {
        return false;
    }
}
