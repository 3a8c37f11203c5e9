package dev.ostrel.client.bench;

import java.math.BigDecimal;
import java.math.RoundingMode;

/** Frame-time statistics over frames sorted ascending (nanoseconds). */
public final class BenchStats {
    private BenchStats() {}

    /** The value at index min(n − 1, ⌊n × q⌋), at least 1 ns; 1 ns for no frames. */
    public static long percentile(long[] sorted, int n, double q) {
        if (n == 0) {
            return 1;
        }
        int i = (int) Math.min(n - 1, (long) Math.floor(n * q));
        return Math.max(1, sorted[i]);
    }

    /** 10⁹ / the mean of the slowest max(1, ⌈n × 1 %⌉) frames; 0 for no frames. */
    public static double onePercentLowAvg(long[] sorted, int n) {
        if (n == 0) {
            return 0;
        }
        int k = Math.max(1, (int) Math.ceil(n * 0.01));
        double sum = 0;
        for (int i = n - k; i < n; i++) {
            sum += sorted[i];
        }
        return 1e9 / Math.max(1, sum / k);
    }

    /** The slowest frames covering 1 % of the summed time: their count over their seconds; 0 for none. */
    public static double onePercentLowIntegral(long[] sorted, int n) {
        if (n == 0) {
            return 0;
        }
        double total = sum(sorted, n);
        double want = total * 0.01;
        double taken = 0;
        int count = 0;
        for (int i = n - 1; i >= 0 && (count == 0 || taken < want); i--) {
            taken += sorted[i];
            count++;
        }
        return taken <= 0 ? 0 : count / (taken / 1e9);
    }

    /** Frames strictly slower than 2.5 × the mean: {share of frames %, share of time %}. */
    public static double[] stutter(long[] frames, int n) {
        if (n == 0) {
            return new double[] {0, 0};
        }
        double total = sum(frames, n);
        double limit = 2.5 * total / n;
        int slow = 0;
        double slowTime = 0;
        for (int i = 0; i < n; i++) {
            if (frames[i] > limit) {
                slow++;
                slowTime += frames[i];
            }
        }
        return new double[] {100.0 * slow / n, total <= 0 ? 0 : 100.0 * slowTime / total};
    }

    public static double sum(long[] a, int n) {
        double s = 0;
        for (int i = 0; i < n; i++) {
            s += a[i];
        }
        return s;
    }

    /** Rounded half up on the scaled value. */
    public static BigDecimal round(double v, int decimals) {
        if (Double.isNaN(v) || Double.isInfinite(v)) {
            return BigDecimal.ZERO.setScale(decimals);
        }
        return BigDecimal.valueOf(v).setScale(decimals, RoundingMode.HALF_UP);
    }
}
