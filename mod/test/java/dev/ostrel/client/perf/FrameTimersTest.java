package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.features.FrameStats;
import dev.ostrel.testing.GameFixture;
import java.nio.file.Path;
import java.util.Locale;
import java.util.Optional;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class FrameTimersTest {
    @TempDir
    Path dir;
    GameFixture game;

    @BeforeEach
    void setUp() {
        game = new GameFixture(dir);
        FrameStats.reset(() -> game.millis);
        GpuFrameTimer.reset();
        PresentTimer.reset();
    }

    @AfterEach
    void tearDown() {
        game.close();
    }

    @Test
    void theFlightRecorderReportsAGcPauseOnTheRealRuntime() throws Exception {
        OstrelJfr.init();
        assertTrue(OstrelJfr.running(), String.join("\n", game.log()));
        assertEquals(1, game.count("Ostrel: in-process JFR telemetry running"));
        OstrelJfr.Snapshot before = OstrelJfr.snapshot();
        long waited = 0;
        OstrelJfr.Snapshot d = before;
        // events reach the stream asynchronously; ask again for a while rather than assert a time
        while (d.gcPauseCount() == 0 && waited < 3000) {
            System.gc();
            Thread.sleep(100);
            waited++;
            d = OstrelJfr.snapshot().minus(before);
        }
        assertTrue(d.gcPauseCount() > 0, "a GC pause after System.gc()");
        assertTrue(d.gcPauseTotalMs() > 0);
        game.stopping.forEach(Runnable::run);
    }

    @Test
    void framesOfASecondOrMoreAreStallsAndStayOutOfTheLows() {
        for (int i = 0; i < 200; i++) {
            FrameStats.recordFrameNanos(10_000_000L);
        }
        FrameStats.recordFrameNanos(1_500_000_000L);
        FrameStats.recordFrameNanos(999_999_999L);
        FrameStats.recordFrameNanos(0);
        FrameStats.recordFrameNanos(-5);
        assertEquals(1, FrameStats.stallCount());
        assertEquals(1500, FrameStats.stallTotalMs(), 1e-9);
        assertEquals(1500, FrameStats.maxFrameMs(), 1e-9);
        assertEquals(201, FrameStats.frames(), "the 1.5 s hitch is not in the ring; the 0.999 s frame is");
        assertEquals(1e9 / ((999_999_999.0 + 10_000_000.0) / 2), FrameStats.onePercentLowFps(), 1e-6,
                "k = max(1, 201/100) = 2 slowest frames");
    }

    @Test
    void onePercentLowOverAKnownSeries() {
        for (int i = 0; i < 100; i++) {
            FrameStats.recordFrameNanos(5_000_000L);
        }
        assertEquals(-1, FrameStats.onePercentLowFps(), "fewer than 128 frames");
        game.advanceMillis(1000);
        for (int i = 0; i < 4096; i++) {
            // 40 slow frames of 40 ms among 8 ms ones: the mean of the 40 slowest is 40 ms -> 25 fps
            FrameStats.recordFrameNanos(i % 100 == 0 && i < 4000 ? 40_000_000L : 8_000_000L);
        }
        assertEquals(25, FrameStats.onePercentLowFps(), 1e-9);
        for (int i = 0; i < 4096; i++) {
            FrameStats.recordFrameNanos(4_000_000L);
        }
        assertEquals(25, FrameStats.onePercentLowFps(), 1e-9, "recomputed at most once a second");
        game.advanceMillis(1000);
        assertEquals(250, FrameStats.onePercentLowFps(), 1e-9);
    }

    @Test
    void aRepeatedGpuValueBecomesUnavailableFromTheNinthRepeat() {
        assertEquals(-1, GpuFrameTimer.sampleFrame(), "not attached");
        assertTrue(GpuFrameTimer.source().startsWith("unavailable: the runTick gate hook never ran"));
        GpuFrameTimer.noteGate(2_000_000L, false);
        assertEquals(2_000_000L, GpuFrameTimer.sampleFrame());
        for (int repeat = 1; repeat <= 8; repeat++) {
            assertEquals(2_000_000L, GpuFrameTimer.sampleFrame(), "repeat " + repeat);
        }
        assertEquals(-1, GpuFrameTimer.sampleFrame(), "the 9th repeat");
        GpuFrameTimer.noteGate(3_000_000L, false);
        assertEquals(3_000_000L, GpuFrameTimer.sampleFrame());
        assertEquals(2, GpuFrameTimer.freshSamples());
        assertTrue(GpuFrameTimer.source().startsWith("unavailable: the bench was not armed"));
        FrameStats.recordFrameNanos(6_000_000L);
        assertEquals(50, FrameStats.gpuUtilization(), "GPU time x 100 / frame time");
    }

    @Test
    void presentTimerPublishesFenceAndSwapPerFrame() {
        PresentTimer.beginSubmit();
        game.nanos += 2_000_000L;
        PresentTimer.endSubmit();
        PresentTimer.endSubmit();
        PresentTimer.beginPresent();
        game.nanos += 3_000_000L;
        PresentTimer.endPresent();
        PresentTimer.endFrame();
        assertEquals(2_000_000L, PresentTimer.lastFenceNanos(), "an end without a start is ignored");
        assertEquals(3_000_000L, PresentTimer.lastSwapNanos());
        assertEquals(5_000_000L, PresentTimer.lastWaitNanos());
        assertEquals(3.0, PresentTimer.swapMillisAvg(), 1e-9, "the first sample as is");
        PresentTimer.endFrame();
        assertEquals(3.0 - 3.0 / 30, PresentTimer.swapMillisAvg(), 1e-9);
        assertEquals(2, PresentTimer.frames());
    }

    @Test
    void startUpAndJoinLinesUseDotsWhateverTheLocale() {
        Locale before = Locale.getDefault();
        try {
            Locale.setDefault(Locale.GERMANY);
            assertEquals("startup: click-to-title 12.3s (launcher 2.0s, game 10.3s)",
                    StartupSpan.line(22_300, 12_000, 10_000));
            assertEquals("startup: game-to-title 10.3s", StartupSpan.line(22_300, 12_000, 0));
            assertEquals("startup: game-to-title 10.3s", StartupSpan.line(22_300, 12_000, 13_000),
                    "a click time after the runtime's start (clock skew)");
            assertEquals("join: click-to-ingame 4.5s (login 1.5s, terrain 3.0s) [multiplayer]",
                    JoinSpan.line(14_500, 10_000, 11_500, true));
        } finally {
            Locale.setDefault(before);
        }
    }

    @Test
    void theJoinSpanLogsOnceAfterLoginAndClearsOnABackOut() {
        JoinSpan.init();
        JoinSpan.clear();
        JoinSpan.noteScreen(Optional.of(screen("connect")));
        JoinSpan.noteScreen(Optional.of(screen("title")));
        game.join();
        JoinSpan.noteScreen(Optional.empty());
        assertEquals(0, game.count("join: click-to-ingame"), "backing out before login clears the span");
        JoinSpan.noteWorldOpen();
        game.advanceMillis(1500);
        game.join();
        game.advanceMillis(3000);
        JoinSpan.noteScreen(Optional.empty());
        JoinSpan.noteScreen(Optional.empty());
        assertEquals(1, game.count("join: click-to-ingame 4.5s (login 1.5s, terrain 3.0s) [singleplayer]"),
                String.join("\n", game.log()));
    }

    static dev.ostrel.client.platform.ScreenPort.GameScreen screen(String kind) {
        return new dev.ostrel.client.platform.ScreenPort.GameScreen() {
            @Override
            public String kind() {
                return kind;
            }

            @Override
            public String title() {
                return kind;
            }
        };
    }
}
