package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertEquals;

import dev.ostrel.testing.TestPlatform;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

class ShadowGovernorTest {
    private long now = 5_000_000_000L;
    private int target = 60;
    private boolean on = true;

    private final ShadowGovernor gov = new ShadowGovernor(() -> now, () -> on, new ShadowGovernor.Budget() {
        @Override
        public int configuredTargetFps() {
            return target;
        }

        @Override
        public boolean adaptiveOn() {
            return false;
        }

        @Override
        public long adaptiveBudgetNanos() {
            return 0;
        }

        @Override
        public int frameRateLimit() {
            return 300;
        }
    });

    /** Frames of f ns; the scale after each step and the frame at which it changed. */
    private List<String> feed(long f, int frames) {
        List<String> steps = new ArrayList<>();
        double last = gov.scale();
        for (int i = 1; i <= frames; i++) {
            now += f;
            gov.noteFrame(f);
            if (gov.scale() != last) {
                last = gov.scale();
                steps.add(i + ":" + last);
            }
        }
        return steps;
    }

    @Test
    void steadyFramesAboveTheBandClimbTheLadderThirtyFramesApartAndStayAtTheTop() {
        try (TestPlatform platform = TestPlatform.install()) {
            long budget = 1_000_000_000L / 60;
            assertEquals(List.of("1:0.85", "31:0.7", "61:0.55"), feed(budget * 12 / 10, 200));
            assertEquals(1, platform.count("Shadow governor: cull scale 0.55 (frame avg 20.0 ms, budget 16.7 ms)"));
            assertEquals(0.55 * 96, gov.scaleDistance(96), 1e-9, "the shadow cull distance Iris is given");
        }
    }

    @Test
    void headroomStepsBackEveryTenSecondsAndLosingTheBudgetResets() {
        try (TestPlatform platform = TestPlatform.install()) {
            feed(40_000_000L, 70);
            assertEquals(3, gov.rung());
            List<String> back = feed(8_000_000L, 3000); // 24 s of fast frames
            assertEquals(2, back.size(), back.toString());
            assertEquals(1, gov.rung());
            target = 0;
            now += 1_000_000_000L;
            gov.noteFrame(8_000_000L);
            assertEquals(0, gov.rung(), "no target and an unlimited frame rate: no budget");
            assertEquals(1.0, gov.scale());
            target = 60;
            on = false;
            feed(40_000_000L, 50);
            assertEquals(1.0, gov.scale(), "switched off");
        }
    }
}
