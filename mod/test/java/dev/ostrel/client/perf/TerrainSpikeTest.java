package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class TerrainSpikeTest {
    @Test
    void aFrameIsPublishedAtTheNextFrameStartAndAveragedFromItsFirstSample() {
        TerrainSpike t = new TerrainSpike();
        t.beginFrame();
        t.noteSubmitNanos(3_000_000L);
        assertNull(t.last(), "readers see only complete frames");
        t.beginFrame();
        assertEquals(3_000_000L, t.last().submitNanos());
        assertEquals(3_000_000.0, t.submitAvgNanos(), "the first sample is taken as is");
        t.noteSubmitNanos(6_000_000L);
        t.beginFrame();
        assertEquals(3_100_000.0, t.submitAvgNanos(), 1e-6);
        assertEquals(2, t.frames());
    }

    @ParameterizedTest(name = "frame {0} ms, waits {1}+{2} ms -> {3} %")
    @CsvSource({"16, 0, 0, 18.75", "16, 4, 0, 25.0", "16, 10, 3, 100.0", "0, 0, 0, 0.0"})
    void submitShareTakesThePresentAndFenceWaitsOffTheFrame(double frame, double present, double fence, double pct) {
        TerrainSpike t = new TerrainSpike();
        t.beginFrame();
        t.noteSubmitNanos(3_000_000L);
        t.beginFrame();
        assertEquals(pct, t.submitSharePercent(frame, present, fence), 1e-9);
    }
}
