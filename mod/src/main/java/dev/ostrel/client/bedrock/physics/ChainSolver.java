package dev.ostrel.client.bedrock.physics;

import java.util.Arrays;

/** Springs per link and axis, each link reading the drive of a few ticks ago from a 64-sample ring. */
public final class ChainSolver {
    public static final int HISTORY = 64;

    private final int links;
    private final int axes;
    private final SpringSolver[] springs;
    private final double[] previous;
    private final double[][] ring;
    private int head = -1;
    private int stored;

    public ChainSolver(int links, int axes) {
        this.links = links;
        this.axes = axes;
        springs = new SpringSolver[links * axes];
        for (int i = 0; i < springs.length; i++) {
            springs[i] = new SpringSolver();
        }
        previous = new double[links * axes];
        ring = new double[axes][HISTORY];
    }

    /** Records this tick's drive (one value per enabled axis). */
    public void push(double[] drive) {
        head = (head + 1) % HISTORY;
        for (int a = 0; a < axes; a++) {
            double v = drive[a];
            ring[a][head] = Double.isFinite(v) ? v : 0;
        }
        stored = Math.min(HISTORY, stored + 1);
    }

    /** The drive of axis a delayed by the given ticks, clamped to what is stored, interpolated. */
    public double delayed(int a, double delay) {
        if (stored == 0) {
            return 0;
        }
        double dl = Math.max(0, Math.min(stored - 1, delay));
        int lo = (int) Math.floor(dl);
        int hi = Math.min(stored - 1, lo + 1);
        double f = dl - lo;
        double vLo = ring[a][Math.floorMod(head - lo, HISTORY)];
        double vHi = ring[a][Math.floorMod(head - hi, HISTORY)];
        return vLo + (vHi - vLo) * f;
    }

    /** Steps every link; returns nothing, read the angles after. */
    public void step(double omega, double omegaSq, double zeta, double lagPerLink, double limit, double kick) {
        double lag = Double.isFinite(lagPerLink) ? Math.max(0, Math.min(62, lagPerLink)) : 0;
        for (int k = 0; k < links; k++) {
            double delay = Math.min(k * lag, 62);
            for (int a = 0; a < axes; a++) {
                SpringSolver s = springs[k * axes + a];
                previous[k * axes + a] = s.angle();
                s.configure(omega, zeta);
                if (a == 0 && kick != 0) {
                    s.impulse(kick);
                }
                s.step(delayed(a, delay) / Math.max(omegaSq, 1e-8));
                s.clampTo(limit);
            }
        }
    }

    public double angle(int link, int axis) {
        return springs[link * axes + axis].angle();
    }

    public double previousAngle(int link, int axis) {
        return previous[link * axes + axis];
    }

    public void reset() {
        for (SpringSolver s : springs) {
            s.reset();
        }
        Arrays.fill(previous, 0);
        for (double[] r : ring) {
            Arrays.fill(r, 0);
        }
        head = -1;
        stored = 0;
    }
}
