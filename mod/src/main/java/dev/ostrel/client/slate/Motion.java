package dev.ostrel.client.slate;

import java.util.ArrayList;
import java.util.List;

/** Tweens with cubic-Bézier easing, advanced together by one clock. */
public final class Motion {
    private Motion() {}

    public static final float HOVER = 0.15f, NAV = 0.2f, FLASH = 0.45f, BEAM_IN = 0.6f, BEAM_OUT = 0.5f;

    private static final List<Tween> ACTIVE = new ArrayList<>();
    private static long lastNanos = Long.MIN_VALUE;

    /** Advances every active tween by the time since the last tick; true when any of them moved. */
    public static boolean tick(long nowNanos) {
        double dt = lastNanos == Long.MIN_VALUE ? 0 : (nowNanos - lastNanos) / 1e9;
        lastNanos = nowNanos;
        boolean moved = false;
        for (int i = ACTIVE.size() - 1; i >= 0; i--) {
            Tween t = ACTIVE.get(i);
            if (!t.animating) {
                ACTIVE.remove(i);
                continue;
            }
            t.advance(dt);
            moved = true;
            if (!t.animating) {
                ACTIVE.remove(i);
            }
        }
        return moved;
    }

    public static boolean tick() {
        return tick(dev.ostrel.client.platform.Platform.get().clock().nanoTime());
    }

    /** Empties the active list and the clock; screens call it when they close. */
    public static void reset() {
        ACTIVE.clear();
        lastNanos = Long.MIN_VALUE;
    }

    static int activeCount() {
        return ACTIVE.size();
    }

    /** A cubic-Bézier easing curve through (0,0), (x1,y1), (x2,y2), (1,1). */
    public record Curve(double x1, double y1, double x2, double y2) {
        public static final Curve EASE_OUT = new Curve(0.22, 1.0, 0.36, 1.0);
        public static final Curve EASE = new Curve(0.25, 0.1, 0.25, 1.0);

        public double apply(double t) {
            if (t <= 0) {
                return 0;
            }
            if (t >= 1) {
                return 1;
            }
            double u = t;
            for (int i = 0; i < 6; i++) {
                double x = bez(u, x1, x2) - t;
                if (Math.abs(x) < 0.0001) {
                    break;
                }
                double d = 3 * (1 - u) * (1 - u) * x1 + 6 * (1 - u) * u * (x2 - x1) + 3 * u * u * (1 - x2);
                if (d < 0.00001) {
                    break;
                }
                u = Math.max(0, Math.min(1, u - x / d));
            }
            return bez(u, y1, y2);
        }

        private static double bez(double u, double a, double b) {
            return 3 * (1 - u) * (1 - u) * u * a + 3 * (1 - u) * u * u * b + u * u * u;
        }
    }

    /** One animated value. */
    public static final class Tween {
        private double value;
        private double start;
        private double target;
        private double elapsed;
        private double duration;
        private boolean animating;
        private Curve curve = Curve.EASE_OUT;

        public Tween(double value) {
            this.value = value;
            this.start = value;
            this.target = value;
        }

        public void to(double target, double seconds) {
            to(target, seconds, Curve.EASE_OUT);
        }

        public void ease(double target, double seconds) {
            to(target, seconds, Curve.EASE);
        }

        public void to(double target, double seconds, Curve curve) {
            if (target == this.target && (animating || value == target)) {
                return;
            }
            start = value;
            this.target = target;
            duration = seconds;
            this.curve = curve;
            elapsed = 0;
            if (!animating) {
                animating = true;
                ACTIVE.add(this);
            }
        }

        public void snap(double v) {
            value = v;
            start = v;
            target = v;
            animating = false;
        }

        void advance(double dt) {
            elapsed += dt;
            double t = duration <= 0 ? 1 : Math.min(1, elapsed / duration);
            value = start + (target - start) * curve.apply(t);
            if (t >= 1) {
                value = target;
                animating = false;
            }
        }

        public double value() {
            return value;
        }

        public double target() {
            return target;
        }

        public boolean animating() {
            return animating;
        }
    }
}
