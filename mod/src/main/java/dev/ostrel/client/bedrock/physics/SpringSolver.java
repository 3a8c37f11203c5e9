package dev.ostrel.client.bedrock.physics;

/**
 * A damped oscillator advanced by its exact one-tick solution, so it is stable at any stiffness.
 * Angle in degrees, velocity in degrees per tick, omega in radians per tick.
 */
public final class SpringSolver {
    public static final double GRAVITY_STIFFNESS = 0.05;
    public static final double MIN_OMEGA = 0.0001;
    public static final double MAX_OMEGA = 2.0;
    public static final double CRITICAL_BAND = 0.0001;

    private double angle;
    private double velocity;
    private double omega = Double.NaN;
    private double zeta = Double.NaN;
    private double a;
    private double b;
    private double c;
    private double d;

    /** omega squared from the entry's constants, capped at 4. */
    public static double omegaSquared(double stiffness, double gravity, double mass) {
        double m = mass > 0.001 ? mass : 0.001;
        return Math.min((Math.max(stiffness, 0) + Math.max(gravity, 0) * GRAVITY_STIFFNESS) / m, MAX_OMEGA * MAX_OMEGA);
    }

    public void configure(double w, double z) {
        w = Double.isFinite(w) ? Math.max(MIN_OMEGA, Math.min(MAX_OMEGA, w)) : MIN_OMEGA;
        z = Double.isFinite(z) ? Math.max(0, Math.min(8, z)) : 1;
        if (w == omega && z == zeta) {
            return;
        }
        omega = w;
        zeta = z;
        double decay = Math.exp(-z * w);
        if (z < 1 - CRITICAL_BAND) {
            double wd = w * Math.sqrt(1 - z * z);
            double s = Math.sin(wd) / wd;
            a = decay * (Math.cos(wd) + z * w * s);
            b = decay * s;
            c = -decay * w * w * s;
            d = decay * (Math.cos(wd) - z * w * s);
        } else if (z <= 1 + CRITICAL_BAND) {
            a = decay * (1 + w);
            b = decay;
            c = -decay * w * w;
            d = decay * (1 - w);
        } else {
            double root = w * Math.sqrt(z * z - 1);
            double r1 = -z * w + root;
            double r2 = -z * w - root;
            double e1 = Math.exp(r1);
            double e2 = Math.exp(r2);
            double den = r1 - r2;
            a = (r1 * e2 - r2 * e1) / den;
            b = (e1 - e2) / den;
            c = w * w * (e2 - e1) / den;
            d = (r1 * e1 - r2 * e2) / den;
        }
    }

    /** One tick towards the equilibrium angle q. */
    public void step(double q) {
        if (!Double.isFinite(q)) {
            q = 0;
        }
        double e = angle - q;
        double v = velocity;
        angle = q + a * e + b * v;
        velocity = c * e + d * v;
    }

    public void clampTo(double limit) {
        double bound = Double.isFinite(limit) ? Math.abs(limit) : 360;
        if (angle > bound) {
            angle = bound;
            if (velocity > 0) {
                velocity = 0;
            }
        } else if (angle < -bound) {
            angle = -bound;
            if (velocity < 0) {
                velocity = 0;
            }
        }
    }

    public void impulse(double degreesPerTick) {
        if (Double.isFinite(degreesPerTick)) {
            velocity += degreesPerTick;
        }
    }

    public void reset() {
        angle = 0;
        velocity = 0;
    }

    public double angle() {
        return angle;
    }

    public double velocity() {
        return velocity;
    }
}
