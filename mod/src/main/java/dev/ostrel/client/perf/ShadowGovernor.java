package dev.ostrel.client.perf;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.Platform;
import java.util.Locale;
import java.util.function.BooleanSupplier;
import java.util.function.LongSupplier;

/**
 * Shrinks the distance at which Iris culls shadow casters when frames are slow: a ladder of cull
 * scales 1.0, 0.85, 0.70, 0.55 climbed on an averaged frame time and left again after lasting
 * headroom. Render thread only; the scale is one field read when Iris builds its shadow frustum.
 */
public final class ShadowGovernor {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    static final double[] LADDER = {1.0, 0.85, 0.70, 0.55};
    static final int MIN_FRAMES_BETWEEN_STEPS = 30;
    static final long SECOND = 1_000_000_000L;
    static final long HEADROOM_NANOS = 10 * SECOND;
    static final int PANIC_FRAMES = 8;

    /** The budget sources, in the order they are tried. */
    public interface Budget {
        int configuredTargetFps();

        boolean adaptiveOn();

        long adaptiveBudgetNanos();

        int frameRateLimit();
    }

    private static final ShadowGovernor INSTANCE = new ShadowGovernor(() -> Platform.get().clock().nanoTime(),
            PerfTweaks::shadowGovernor, new Budget() {
                @Override
                public int configuredTargetFps() {
                    return PerfTweaks.shadowGovernorTargetFps();
                }

                @Override
                public boolean adaptiveOn() {
                    return PerfTweaks.ostrelAdaptive();
                }

                @Override
                public long adaptiveBudgetNanos() {
                    return OstrelAdaptive.get().budgetNanos();
                }

                @Override
                public int frameRateLimit() {
                    return (int) Platform.get().options().number("maxFps", 120);
                }
            });

    private final LongSupplier clock;
    private final BooleanSupplier switchOn;
    private final Budget budgetSource;
    private volatile double scale = 1;
    private int rung;
    private double average;
    private boolean averaged;
    private int sinceStep = Integer.MAX_VALUE;
    private long headroomSince = -1;
    private int panic;
    private long budget;
    private boolean budgetRead;
    private long budgetReadAt;

    public ShadowGovernor(LongSupplier clock, BooleanSupplier switchOn, Budget budgetSource) {
        this.clock = clock;
        this.switchOn = switchOn;
        this.budgetSource = budgetSource;
    }

    public static ShadowGovernor get() {
        return INSTANCE;
    }

    /** The game's current cull scale (1 while the governor is off). */
    public static double cullScale() {
        return PerfTweaks.shadowGovernor() ? INSTANCE.scale : 1;
    }

    public double scale() {
        return scale;
    }

    public int rung() {
        return rung;
    }

    public double scaleDistance(double distance) {
        return distance * scale;
    }

    /** One frame shorter than 1 s. */
    public void noteFrame(long f) {
        if (!switchOn.getAsBoolean()) {
            if (rung != 0) {
                reset();
            }
            return;
        }
        long now = clock.getAsLong();
        if (!budgetRead || now - budgetReadAt >= SECOND) {
            budgetRead = true;
            budgetReadAt = now;
            int target = budgetSource.configuredTargetFps();
            long adaptive = budgetSource.adaptiveOn() ? budgetSource.adaptiveBudgetNanos() : 0;
            int limit = budgetSource.frameRateLimit();
            budget = target > 0 ? SECOND / target : adaptive > 0 ? adaptive
                    : limit >= 1 && limit < 260 ? SECOND / limit : 0;
        }
        if (budget == 0) {
            if (rung != 0) {
                reset();
            }
            return;
        }
        average = averaged ? average + (f - average) / 30.0 : f;
        averaged = true;
        if (sinceStep < Integer.MAX_VALUE) {
            sinceStep++;
        }
        if (f > 2 * budget) {
            if (++panic >= PANIC_FRAMES && rung < LADDER.length - 1) {
                step(rung + 1);
                panic = 0;
            }
        } else {
            panic = 0;
        }
        if (average > 1.1 * budget) {
            headroomSince = -1;
            if (rung < LADDER.length - 1 && sinceStep >= MIN_FRAMES_BETWEEN_STEPS) {
                step(rung + 1);
            }
        } else if (average < 0.8 * budget) {
            if (headroomSince < 0) {
                headroomSince = now;
            } else if (rung > 0 && now - headroomSince >= HEADROOM_NANOS) {
                step(rung - 1);
                headroomSince = now;
            }
        } else {
            headroomSince = -1;
        }
    }

    private void step(int n) {
        rung = n;
        scale = LADDER[n];
        sinceStep = 0;
        LOG.info("Shadow governor: cull scale {} (frame avg {} ms, budget {} ms)", LADDER[n],
                String.format(Locale.ROOT, "%.1f", average / 1e6), String.format(Locale.ROOT, "%.1f", budget / 1e6));
    }

    private void reset() {
        rung = 0;
        scale = 1;
        average = 0;
        averaged = false;
        sinceStep = Integer.MAX_VALUE;
        headroomSince = -1;
        panic = 0;
    }
}
