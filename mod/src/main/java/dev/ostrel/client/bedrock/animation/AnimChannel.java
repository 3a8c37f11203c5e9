package dev.ostrel.client.bedrock.animation;

import dev.ostrel.client.molang.MolangScope;

/** One bone channel (rotation, position or scale) sampled into three floats at an animation time. */
public sealed interface AnimChannel {
    void sample(double time, MolangScope scope, float[] out);

    /** The time of the last keyframe, 0 for a fixed channel. */
    double lastKeyTime();

    boolean hasKeyframes();

    /** The same value at every time. */
    record Fixed(Vec3Expr value) implements AnimChannel {
        @Override
        public void sample(double time, MolangScope scope, float[] out) {
            value.eval(scope, out);
        }

        @Override
        public double lastKeyTime() {
            return 0;
        }

        @Override
        public boolean hasKeyframes() {
            return false;
        }
    }

    /** Keyframes at strictly increasing times, each with a pre and a post value. */
    final class Keyframes implements AnimChannel {
        private final double[] times;
        private final Vec3Expr[] pre;
        private final Vec3Expr[] post;
        private final Easing[] easing;
        private final boolean[] catmullRom;
        private final boolean loop;
        private int hint;

        public Keyframes(double[] times, Vec3Expr[] pre, Vec3Expr[] post, Easing[] easing, boolean[] catmullRom,
                boolean loop) {
            this.times = times;
            this.pre = pre;
            this.post = post;
            this.easing = easing;
            this.catmullRom = catmullRom;
            this.loop = loop;
        }

        public int size() {
            return times.length;
        }

        @Override
        public double lastKeyTime() {
            return times[times.length - 1];
        }

        @Override
        public boolean hasKeyframes() {
            return true;
        }

        @Override
        public void sample(double t, MolangScope scope, float[] out) {
            int n = times.length;
            if (n == 1) {
                post[0].eval(scope, out);
                return;
            }
            if (t <= times[0]) {
                pre[0].eval(scope, out);
                return;
            }
            if (t >= times[n - 1]) {
                post[n - 1].eval(scope, out);
                return;
            }
            int i = hint;
            if (!(i < n - 1 && times[i] <= t && t < times[i + 1])) {
                int lo = 0;
                int hi = n - 2;
                while (lo < hi) {
                    int mid = (lo + hi + 1) >>> 1;
                    if (times[mid] <= t) {
                        lo = mid;
                    } else {
                        hi = mid - 1;
                    }
                }
                i = lo;
                hint = i;
            }
            double span = times[i + 1] - times[i];
            double f = span > 0 ? (t - times[i]) / span : 1;
            Easing e = easing[i + 1];
            if (e != Easing.LINEAR) {
                f = e.apply(f);
            }
            if (!catmullRom[i + 1]) {
                for (int a = 0; a < 3; a++) {
                    float p1 = post[i].axis(scope, a);
                    float p2 = pre[i + 1].axis(scope, a);
                    out[a] = (float) (p1 + (p2 - p1) * f);
                }
                return;
            }
            int i0 = i - 1 < 0 ? (loop ? n - 1 : 0) : i - 1;
            int i3 = i + 2 >= n ? (loop ? 0 : n - 1) : i + 2;
            for (int a = 0; a < 3; a++) {
                double p0 = post[i0].axis(scope, a);
                double p1 = post[i].axis(scope, a);
                double p2 = pre[i + 1].axis(scope, a);
                double p3 = pre[i3].axis(scope, a);
                out[a] = (float) (0.5 * (2 * p1 + (-p0 + p2) * f + (2 * p0 - 5 * p1 + 4 * p2 - p3) * f * f
                        + (-p0 + 3 * p1 - 3 * p2 + p3) * f * f * f));
            }
        }
    }
}
