package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.testing.TestPlatform;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** The governor on synthetic frame-time streams at a 60 fps target (budget 16.67 ms). */
class OstrelAdaptiveTest {
    private long now = 10_000_000_000L;
    private int limit = 60;
    private boolean shaders = true;
    private Object level = new Object();
    private boolean screen;
    private final List<String> overlays = new ArrayList<>();
    private int applied;
    private TestPlatform platform;

    private final OstrelAdaptive.Inputs inputs = new OstrelAdaptive.Inputs() {
        @Override
        public long nanoTime() {
            return now;
        }

        @Override
        public int frameRateLimit() {
            return limit;
        }

        @Override
        public boolean shaderPackInUse() {
            return shaders;
        }

        @Override
        public Object level() {
            return level;
        }

        @Override
        public boolean hasPlayer() {
            return true;
        }

        @Override
        public boolean screenOrOverlayOpen() {
            return screen;
        }

        @Override
        public void overlay(String text, int colour) {
            overlays.add(text);
        }
    };

    private final OstrelAdaptive gov = new OstrelAdaptive(inputs, () -> true, () -> 0, () -> applied++);

    @BeforeEach
    void logs() {
        platform = TestPlatform.install();
    }

    @AfterEach
    void close() {
        platform.close();
    }

    /** Feeds frames of the given length, the clock moving with them; returns frames fed until the rung changed. */
    private int feed(double ms, double seconds) {
        int startRung = gov.currentRung();
        long f = (long) (ms * 1e6);
        int n = (int) Math.round(seconds * 1e9 / f);
        for (int i = 0; i < n; i++) {
            now += f;
            gov.noteFrame(f);
            if (gov.currentRung() != startRung) {
                return i + 1;
            }
        }
        return -1;
    }

    @Test
    void sustainedSlowFramesStepDownOnceTheSettleTimeAndAFullWindowHavePassed() {
        gov.benchWindowStart(now);
        long entered = now;
        int frames = feed(20, 10);
        assertEquals(1, gov.currentRung());
        assertTrue(now - entered >= 3_000_000_000L, "the first frame in a level pauses for 3 s");
        assertTrue(frames > 120, "a full window of 120 frames first");
        long first = now;
        int next = feed(20, 10);
        assertEquals(2, gov.currentRung());
        assertTrue(next >= 120 && now - first >= 3_000_000_000L, "a new window and 3 s after the first step");
        assertEquals(-1, feed(20, 20), "rung 2 is the top");
        assertEquals(2, gov.benchEventCount());
        assertEquals("p95 over budget", gov.benchEventReason(0));
        assertEquals(0, gov.benchEventFrom(0));
        assertEquals(1, gov.benchEventTo(0));
        assertEquals(20.0, gov.benchEventP95Ms(0), 0.01);
        assertEquals(16.67, gov.benchEventBudgetMs(0), 0.01);
        assertEquals(List.of("Ostrel Adaptive: shadows reduced (target 60 fps)",
                "Ostrel Adaptive: shadow animation skipped (target 60 fps)"), overlays);
        assertEquals(1, platform.count("Ostrel Adaptive: rung 0 -> 1 (down) — p95 over budget, p95 20.0 ms vs budget 16.7 ms (target 60 fps)"));
        assertEquals(2, applied);
    }

    @Test
    void eightFramesOverTwiceTheBudgetPanicOneRungAtOnce() {
        feed(10, 4); // past the settle time, with headroom
        assertEquals(8, feed(40, 1), "before any full window of slow frames");
        assertEquals(1, gov.currentRung());
        gov.benchWindowStart(now);
        assertEquals(0, gov.benchEventCount(), "a window start forgets earlier steps");
    }

    @Test
    void headroomMustLastTenSecondsAndFramesBetweenTheBandsRestartIt() {
        feed(40, 4);
        assertEquals(1, gov.currentRung());
        feed(12, 3.2); // settle after the step and a fresh window
        long since = now;
        feed(12, 6);
        feed(15, 2.5); // p95 of 15 ms lies between 13.33 and 18.33 ms: headroom forgotten
        assertEquals(1, gov.currentRung());
        long restart = now;
        int frames = feed(12, 15);
        assertEquals(0, gov.currentRung());
        assertTrue(now - restart >= 10_000_000_000L, "10 s counted from the restart, not from " + since);
        assertTrue(frames > 0);
        assertEquals(List.of("Ostrel Adaptive: shadows reduced (target 60 fps)",
                "Ostrel Adaptive: shadows restored (target 60 fps)"), overlays);
    }

    @Test
    void withoutShadersOrATargetTheGovernorStaysAtRungZero() {
        shaders = false;
        assertEquals(-1, feed(40, 6));
        shaders = true;
        limit = 260;
        assertEquals(-1, feed(40, 6), "a limit of 260 or more is unlimited");
        limit = 60;
        feed(40, 4);
        assertEquals(1, gov.currentRung());
        shaders = false;
        now += 1_000_000_000L;
        gov.noteFrame(40_000_000L);
        assertEquals(0, gov.currentRung(), "losing the shader pack resets");
    }

    @Test
    void anOpenScreenKeepsTheRungButDiscardsSamplesAndSettles() {
        feed(40, 4);
        feed(40, 4);
        assertEquals(2, gov.currentRung());
        screen = true;
        feed(10, 2);
        screen = false;
        long closed = now;
        gov.noteFrame(40_000_000L);
        assertEquals(2, gov.currentRung());
        int frames = feed(10, 20);
        assertTrue(frames > 0 && now - closed >= 13_000_000_000L, "3 s settle, then 10 s of headroom");
    }

    @Test
    void beyondOneHundredTwentyEightStepsOnlyADroppedCountGrows() {
        gov.benchWindowStart(now);
        for (int i = 0; i < 200 && gov.benchEventCount() + gov.benchEventsDropped() < 130; i++) {
            feed(gov.currentRung() == 0 ? 40 : 10, 20);
        }
        assertEquals(128, gov.benchEventCount());
        assertEquals(2, gov.benchEventsDropped());
        gov.benchFinalize(now);
        assertTrue(gov.benchRungNanos(0) > 0 && gov.benchRungNanos(1) > 0);
        assertEquals(0, gov.benchRungNanos(3));
    }
}
