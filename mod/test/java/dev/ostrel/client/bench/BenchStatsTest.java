package dev.ostrel.client.bench;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.Arrays;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class BenchStatsTest {
    private static final long MS = 1_000_000L;

    /** 1 ms, 2 ms, ... n ms. */
    private static long[] ramp(int n) {
        long[] a = new long[n];
        for (int i = 0; i < n; i++) {
            a[i] = (i + 1) * MS;
        }
        return a;
    }

    @ParameterizedTest(name = "n={0} q={1} -> index {2}")
    @CsvSource({"100, 0.5, 50", "100, 0.99, 99", "100, 0.999, 99", "1000, 0.999, 999", "1000, 0.99, 990",
        "7, 0.5, 3", "1, 0.99, 0"})
    void percentileTakesIndexFloorOfNTimesQCappedAtTheLast(int n, double q, int index) {
        assertEquals((index + 1) * MS, BenchStats.percentile(ramp(n), n, q));
    }

    @Test
    void noFramesAndZeroFramesGiveTheFloorValues() {
        assertEquals(1, BenchStats.percentile(new long[0], 0, 0.99));
        assertEquals(1, BenchStats.percentile(new long[] {0}, 1, 0.5), "at least 1 ns");
        assertEquals(0, BenchStats.onePercentLowAvg(new long[0], 0));
        assertEquals(0, BenchStats.onePercentLowIntegral(new long[0], 0));
        assertArrayEquals(new double[] {0, 0}, BenchStats.stutter(new long[0], 0));
    }

    @Test
    void oneFrameIsEveryFigure() {
        long[] one = {20 * MS};
        assertEquals(20 * MS, BenchStats.percentile(one, 1, 0.5));
        assertEquals(20 * MS, BenchStats.percentile(one, 1, 0.999));
        assertEquals(50.0, BenchStats.onePercentLowAvg(one, 1), 1e-9);
        assertEquals(50.0, BenchStats.onePercentLowIntegral(one, 1), 1e-9);
        assertArrayEquals(new double[] {0, 0}, BenchStats.stutter(one, 1), "a frame is never slower than itself");
    }

    @Test
    void onePercentLowAverageTakesTheCeilingOfOnePercentOfFrames() {
        long[] a = ramp(250); // k = ceil(2.5) = 3: 248, 249, 250 ms
        assertEquals(1e9 / (249 * MS), BenchStats.onePercentLowAvg(a, 250), 1e-9);
    }

    @Test
    void onePercentLowIntegralTakesTheSlowestFramesCoveringOnePercentOfTime() {
        long[] a = new long[100];
        Arrays.fill(a, 10 * MS);
        a[99] = 5 * MS; // unsorted on purpose below
        Arrays.sort(a); // total 995 ms; 1 % is 9.95 ms: one 10 ms frame covers it
        assertEquals(100.0, BenchStats.onePercentLowIntegral(a, 100), 1e-9);
        long[] b = {1 * MS, 1 * MS, 1 * MS, 97 * MS}; // 1 % of 100 ms is 1 ms: the 97 ms frame alone
        assertEquals(1e9 / (97 * MS), BenchStats.onePercentLowIntegral(b, 4), 1e-9);
    }

    @Test
    void stutterCountsFramesStrictlySlowerThanTwoAndAHalfTimesTheMean() {
        long[] a = new long[10];
        Arrays.fill(a, 10 * MS);
        a[3] = 40 * MS; // mean 13 ms, limit 32.5 ms
        assertArrayEquals(new double[] {10.0, 100.0 * 40 / 130}, BenchStats.stutter(a, 10), 1e-9);
        long[] edge = {10 * MS, 10 * MS, 10 * MS, 10 * MS, 10 * MS, 10 * MS, 10 * MS, 10 * MS, 10 * MS, 10 * MS};
        assertArrayEquals(new double[] {0, 0}, BenchStats.stutter(edge, 10));
        long[] exact = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 20}; // mean 6.25, limit 15.625
        assertEquals(100.0 / 12, BenchStats.stutter(exact, 12)[0], 1e-9);
    }

    @ParameterizedTest(name = "{0} to {1} decimals -> {2}")
    @CsvSource({"1.25, 1, 1.3", "1.35, 1, 1.4", "2.675, 2, 2.68", "-1, 1, -1.0", "16.666666, 2, 16.67", "0, 2, 0.00"})
    void roundsHalfUpOnTheScaledValue(double v, int decimals, String expected) {
        assertEquals(expected, BenchStats.round(v, decimals).toPlainString());
    }

    @Test
    void scenesHaveTheirCommandCounts() {
        assertEquals(300, BenchScenes.summons("hard").size());
        assertEquals(360, BenchScenes.summons("armored").size());
        assertEquals(300, BenchScenes.summons("occluded").size());
        assertEquals(3, BenchScenes.stage("hard").size());
        assertEquals(6, BenchScenes.stage("occluded").size());
        assertEquals("fill ~-6 ~1 ~20 ~6 ~6 ~20 minecraft:stone", BenchScenes.stage("armored").get(2));
        String first = BenchScenes.summons("hard").get(0);
        assertEquals("summon minecraft:zombie ~9.00 ~0.50 ~0.00 {NoAI:1b,PersistenceRequired:1b,Invulnerable:1b,"
                + "Silent:1b,NoGravity:1b,equipment:{head:{id:\"minecraft:golden_helmet\",count:1},mainhand:"
                + "{id:\"minecraft:iron_sword\",count:1}}}", first);
        String frame = BenchScenes.summons("hard").get(299);
        assertEquals("summon minecraft:item_frame ~4 ~4 ~19 {Facing:2b,Fixed:1b,Invulnerable:1b,ItemRotation:7b,"
                + "Item:{id:\"minecraft:redstone\",count:1}}", frame);
        long onLane = BenchScenes.summons("occluded").stream().filter(c -> !c.contains("item_frame")).filter(c -> {
            String[] p = c.split(" ");
            double x = Double.parseDouble(p[2].substring(1));
            double z = Double.parseDouble(p[4].substring(1));
            return Math.abs(x) <= 0.15 * z + 0.01;
        }).count();
        assertEquals(30 + 15 + 20, onLane, "zombies, stands and drops in the doorways' line of sight");
    }
}
