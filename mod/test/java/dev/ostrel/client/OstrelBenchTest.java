package dev.ostrel.client;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.bench.BenchGame;
import dev.ostrel.client.fabric.SwitchBacking;
import dev.ostrel.client.perf.ChunkCoalesce;
import dev.ostrel.client.perf.DistantHorizonsProbe;
import dev.ostrel.client.perf.OstrelEntityCull;
import dev.ostrel.client.perf.OstrelJfr;
import dev.ostrel.client.perf.PerfTweaks;
import dev.ostrel.client.perf.TerrainSpike;
import dev.ostrel.testing.TestPlatform;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The benchmark driver against a fake game on a fake clock: one tick and one frame per 50 ms. */
class OstrelBenchTest {
    @TempDir
    Path dir;
    private long now = 1_000_000_000L;
    private TestPlatform platform;
    private final FakeGame game = new FakeGame();

    static final List<String> REPORT_KEYS = List.of("schema", "label", "context", "display", "framesFile", "world",
            "scene", "shadersActive", "seed", "warmupSecs", "measureSecs", "frames", "avgFps", "p50FrameMs",
            "p99FrameMs", "p999FrameMs", "p1Fps", "pointOnePercentLowFps", "onePercentLowAvgFps",
            "onePercentLowIntegralFps", "stallCount", "stallTotalMs", "maxFrameMs", "stutterFramePct", "stutterTimePct",
            "gpuUtilAvgPercent", "gpuBusyAvgMs", "gpuTimer", "presentTimerActive", "uncappedEquivalentFps",
            "renderOnlyP50Ms", "renderOnlyP99Ms", "presentWaitAvgMs", "fenceWaitAvgMs", "renderOnlyClampedFrames",
            "metricDefinitions", "renderDistance", "os", "java");
    static final List<String> OPTIONAL_BLOCKS = List.of("terrainSpike", "terrainMultiDraw", "chunkChurn",
            "chunkCoalesce", "distantHorizons", "entityCull", "adaptive", "jvm");
    static final List<String> DISPLAY_KEYS = List.of("requested", "attempts", "achieved", "widthAtMeasure",
            "heightAtMeasure", "widthAtReport", "heightAtReport", "fullscreenAtReport", "monitorWidth", "monitorHeight");

    @BeforeEach
    void install() {
        platform = TestPlatform.install();
    }

    @AfterEach
    void close() {
        platform.close();
    }

    static class FakeGame implements BenchGame {
        boolean inWorld;
        boolean fullscreen;
        boolean fullscreenTakes = true;
        int width = 1280;
        int height = 720;
        int[] mode = {1920, 1080};
        int missingChunks;
        float yaw = 30;
        boolean stopped;
        final List<String> commands = new ArrayList<>();
        final List<String> worlds = new ArrayList<>();
        final Map<String, Boolean> options = new HashMap<>();

        @Override public boolean inWorld() { return inWorld; }
        @Override public void setOption(String key, boolean value) { options.put(key, value); }
        @Override public void openWorld(String folder) { worlds.add("open " + folder); inWorld = true; }
        @Override public void createWorld(String folder, long seed) { worlds.add("create " + folder + " " + seed); inWorld = true; }
        @Override public void command(String command) { commands.add(command); }
        @Override public double playerX() { return 100.5; }
        @Override public double playerY() { return 64; }
        @Override public double playerZ() { return -40.5; }
        @Override public float yaw() { return yaw; }
        @Override public void setView(float yaw, float pitch) { this.yaw = yaw; }
        @Override public int[] respawn() { return new int[] {8, -16}; }
        @Override public void placePlayer(double x, double y, double z) {}
        @Override public boolean chunkLoaded(int cx, int cz) { return missingChunks == 0 || (cx + cz) % 2 == 0; }
        @Override public int[] countBlocks(int x0, int y0, int z0, int x1, int y1, int z1) { return new int[] {40, 3}; }
        @Override public int windowWidth() { return width; }
        @Override public int windowHeight() { return height; }
        @Override public boolean fullscreen() { return fullscreen; }
        @Override public boolean focused() { return true; }
        @Override public void toggleFullscreen() {
            if (fullscreenTakes) {
                fullscreen = true;
                width = 1920;
                height = 1079;
            }
        }
        @Override public int[] monitorMode() { return mode; }
        @Override public int monitorRefreshHz() { return 144; }
        @Override public void disconnect() { inWorld = false; }
        @Override public void stop() { stopped = true; }
        @Override public void openScreen(String kind) {}
        @Override public String screen() { return null; }
        @Override public String gpu() { return "Test GPU"; }
        @Override public String backend() { return "OpenGL"; }
        @Override public boolean shadersOn() { return false; }
        @Override public boolean shadersActive() { return false; }
        @Override public String shaderPack() { return "ignored when off"; }
        @Override public double entityDistance() { return 1.0; }
        @Override public double guiScale() { return 2; }
        @Override public int renderDistance() { return 12; }
    }

    private OstrelBench bench(String... props) {
        Map<String, String> p = new HashMap<>();
        p.put("ostrel.bench", "2");
        p.put("ostrel.bench.warmup", "5");
        p.put("ostrel.bench.out", "ostrel-bench-ab-a");
        p.put("ostrel.bench.label", "side A");
        p.put("ostrel.bench.quit", "true");
        for (String kv : props) {
            String[] s = kv.split("=", 2);
            p.put(s[0], s[1]);
        }
        return new OstrelBench(OstrelBench.Settings.read(p::get), game, () -> now, dir);
    }

    /** Runs ticks with one frame each until the game is stopped (or a safety cap). */
    private void run(OstrelBench b, long frameNanos, int stallEvery) {
        for (int i = 0; i < 2000 && !game.stopped; i++) {
            now += 50_000_000L;
            b.tick();
            long f = stallEvery > 0 && i % stallEvery == stallEvery - 1 ? 1_000_000_000L : frameNanos;
            if (f >= OstrelBench.STALL_NANOS) {
                b.noteStall(f, now);
            } else {
                b.noteFrame(f, now, 1_000_000L, 0);
            }
        }
    }

    private JsonObject report() throws IOException {
        return JsonParser.parseString(Files.readString(dir.resolve("ostrel-bench-ab-a.json"))).getAsJsonObject();
    }

    @Test
    void aCompletedRunWritesTheReportInKeyOrderAndTheFramesCsvThenQuits() throws IOException {
        OstrelBench b = bench();
        run(b, 16_000_000L, 0);
        assertEquals(List.of("create ostrel-bench 20260703"), game.worlds);
        assertEquals(Boolean.FALSE, game.options.get("pauseOnLostFocus"));
        assertTrue(game.stopped);
        JsonObject r = report();
        List<String> keys = new ArrayList<>(r.keySet());
        keys.removeAll(OPTIONAL_BLOCKS); // other tests may have engaged the game's shared instruments
        assertEquals(REPORT_KEYS, keys);
        assertEquals(DISPLAY_KEYS, List.copyOf(r.getAsJsonObject("display").keySet()));
        assertEquals(4, r.get("schema").getAsInt());
        assertEquals("side A", r.get("label").getAsString());
        assertEquals(40, r.get("frames").getAsInt(), "2 s of 50 ms frame notes");
        assertEquals("62.5", r.get("avgFps").getAsString(), "frames of 16 ms");
        assertEquals("16.00", r.get("p99FrameMs").getAsString());
        assertEquals("15.00", r.get("renderOnlyP50Ms").getAsString(), "the present wait is taken off");
        assertEquals("1.00", r.get("presentWaitAvgMs").getAsString());
        assertEquals("", r.getAsJsonObject("context").get("shaderPack").getAsString());
        assertFalse(r.has("aborted"));
        List<String> csv = Files.readAllLines(dir.resolve("ostrel-bench-ab-a-frames.csv"));
        assertEquals("frameNanos", csv.get(0));
        assertEquals(41, csv.size());
        assertTrue(csv.subList(1, 41).stream().allMatch("16000000"::equals));
        assertTrue(Files.readString(dir.resolve("ostrel-bench-ab-a-frames.csv")).endsWith("16000000\n"));
        assertEquals("ostrel-bench-ab-a-frames.csv", r.get("framesFile").getAsString());
        assertEquals(1, platform.count("OSTREL BENCH DONE: 40 frames, avg 62.5 fps"));
        assertEquals(1, platform.count("Ostrel bench: leaving the world (saving)"));
        assertEquals(1, platform.count("Ostrel bench: shutting down"));
        assertEquals(30f + 720f, game.yaw, 1e-3, "two full turns over the measurement");
    }

    @Test
    void framesOfOneSecondOrMoreAreStallsNotFrames() throws IOException {
        OstrelBench b = bench("ostrel.bench=4");
        run(b, 20_000_000L, 10);
        JsonObject r = report();
        int stalls = r.get("stallCount").getAsInt();
        assertTrue(stalls > 0);
        assertEquals(stalls * 1000.0, r.get("stallTotalMs").getAsDouble(), 1e-9);
        assertEquals("1000.00", r.get("maxFrameMs").getAsString(), "stalls count for the longest frame");
        assertEquals("20.00", r.get("p999FrameMs").getAsString(), "but never for the percentiles");
        List<String> csv = Files.readAllLines(dir.resolve("ostrel-bench-ab-a-frames.csv"));
        assertEquals(r.get("frames").getAsInt() + 1, csv.size());
        assertFalse(csv.contains("1000000000"), "the same boundary as the report: 1 s exactly is a stall");
    }

    @Test
    void aWindowOfNothingButStallsEndsOnTimeWithTheAbortReport() throws IOException {
        OstrelBench b = bench();
        run(b, 0, 1);
        assertTrue(game.stopped, "the run ends although no frame under 1 s ever arrived");
        JsonObject r = report();
        assertAbortForm(r, false);
        assertTrue(r.get("aborted").getAsString().startsWith("no frame under 1 s arrived inside the 2 s measured window"),
                r.get("aborted").getAsString());
        assertEquals(1, platform.count("OSTREL BENCH ABORTED: no frame under 1 s"));
        assertFalse(Files.exists(dir.resolve("ostrel-bench-ab-a-frames.csv")));
    }

    @Test
    void theDistantHorizonsBlockCarriesTheProbesSamples() throws IOException {
        OstrelBench b = bench();
        java.util.concurrent.atomic.AtomicLong nodes = new java.util.concurrent.atomic.AtomicLong(100);
        b.probe = new DistantHorizonsProbe(java.util.Optional.of("3.2.0"), new DistantHorizonsProbe.Source() {
            @Override
            public void resolve() {}

            @Override
            public long loadedLevelCount() {
                return 3;
            }

            @Override
            public java.util.Optional<List<DistantHorizonsProbe.Level>> levels() {
                long n = nodes.getAndAdd(10);
                return java.util.Optional.of(List.of(
                        new DistantHorizonsProbe.Level(4, 1, 2, 0, n % 20 == 0 ? -1 : 7, n, n / 2, 30, 5, 512),
                        new DistantHorizonsProbe.Level(1, 0, 0, 0, 3, 10, 5, 0, 0, 256)));
            }
        });
        run(b, 16_000_000L, 0);
        JsonObject d = report().getAsJsonObject("distantHorizons");
        assertEquals(List.of("present", "version", "samples", "sampleErrors", "levels", "blockRenderDistanceDiameter",
                "lodNodeCountAvg", "lodNodeCountMin", "lodNodeCountMax", "lodLeafNodeCountAvg", "lodLeafNodeCountMin",
                "lodLeafNodeCountMax", "visibleBufferAvg", "visibleBufferMin", "visibleBufferMax", "vboCountAvg",
                "vboCountMin", "vboCountMax", "vboWalkTears", "culledBufferAvg", "shadowVisibleBufferAvg",
                "shadowCulledBufferAvg", "missingGenerationPosAvg", "missingGenerationPosMax",
                "missingGenerationPosLast", "queuedGenerationPosAvg", "queuedGenerationPosMax",
                "queuedGenerationPosLast", "warmupSamples", "warmupMissingGenerationPosFirst"), List.copyOf(d.keySet()));
        assertEquals("3.2.0", d.get("version").getAsString());
        long samples = d.get("samples").getAsLong();
        long warmup = d.get("warmupSamples").getAsLong();
        assertEquals(40, samples, "one sample per tick of the 2 s window");
        assertTrue(warmup > 0);
        assertEquals(3, d.get("levels").getAsInt(), "the loaded levels, not only those with figures");
        assertEquals(768, d.get("blockRenderDistanceDiameter").getAsInt());
        assertEquals("5.0", d.get("visibleBufferAvg").getAsString(), "summed over the levels");
        assertEquals(samples, d.get("vboWalkTears").getAsLong() * 2, "every other sample's walk tore");
        assertEquals(10, d.get("vboCountMin").getAsLong());
        assertEquals(30, d.get("missingGenerationPosLast").getAsLong());
        assertEquals(30, d.get("warmupMissingGenerationPosFirst").getAsLong());
        long first = 100 + 10 * warmup;
        assertEquals(first, d.get("lodNodeCountMin").getAsLong(), "the window's first sample");
    }

    @Test
    void aProbeThatCannotResolveSaysWhyAndTheJvmBlockFollowsTheRecorder() throws IOException {
        OstrelBench b = bench();
        java.util.concurrent.atomic.AtomicInteger reads = new java.util.concurrent.atomic.AtomicInteger();
        b.jvm = () -> {
            int n = reads.incrementAndGet();
            return new OstrelJfr.Snapshot(3L * n, 1.5 * n, 2.25 * n, 10.0 * n, n, 0, 0.125 * n);
        };
        b.probe = new DistantHorizonsProbe(java.util.Optional.of("3.2.0"), new DistantHorizonsProbe.Source() {
            @Override
            public void resolve() throws Exception {
                throw new ClassNotFoundException("com.seibel.distanthorizons.core.api.internal.SharedApi");
            }

            @Override
            public long loadedLevelCount() {
                return 3;
            }

            @Override
            public java.util.Optional<List<DistantHorizonsProbe.Level>> levels() {
                throw new AssertionError("never read unresolved");
            }
        });
        run(b, 16_000_000L, 0);
        JsonObject r = report();
        JsonObject d = r.getAsJsonObject("distantHorizons");
        assertEquals(0, d.get("samples").getAsInt());
        assertEquals("ClassNotFoundException: com.seibel.distanthorizons.core.api.internal.SharedApi",
                d.get("unavailableReason").getAsString());
        JsonObject j = r.getAsJsonObject("jvm");
        assertEquals(List.of("gcPauseCount", "gcPauseTotalMs", "vmOpTotalMs", "compileTotalMs", "deoptCount",
                "allocationStallCount", "monitorWaitTotalMs"), List.copyOf(j.keySet()));
        assertEquals(2, reads.get(), "a base at the window's first frame, then the report's totals");
        assertEquals(3, j.get("gcPauseCount").getAsInt(), "differences over the window");
        assertEquals("1.50", j.get("gcPauseTotalMs").getAsString());
        assertEquals("0.13", j.get("monitorWaitTotalMs").getAsString());
        List<String> keys = List.copyOf(r.keySet());
        assertEquals(keys.indexOf("metricDefinitions") - 1, keys.indexOf("jvm"));

        b = bench();
        b.jvm = () -> null;
        game.stopped = false;
        game.inWorld = false;
        run(b, 16_000_000L, 0);
        assertFalse(report().has("jvm"), "no recorder, no block");
    }

    @Test
    void aSwitchWithNothingBehindItPutsNoBlockInTheReport() throws IOException {
        // Every hook in place and bound, but the culling worker was never given the game's level.
        OstrelEntityCull.install(null);
        SwitchBacking.Game running = SwitchBacking.running(getClass().getClassLoader(), false);
        platform.ports.put("unboundSwitches", SwitchBacking.unbound(new SwitchBacking.Game() {
            @Override public boolean taken(String hook) { return true; }
            @Override public boolean bound(String hook) { return true; }
            @Override public boolean sodium() { return false; }
            @Override public boolean installed(SwitchBacking.Backend b) { return running.installed(b); }
        }));
        try {
            PerfTweaks.reset();
            PerfTweaks.tick();
            PerfTweaks.refreshFrom((module, key, fallback) -> key.equals("ostrelEntityCull") ? "true" : fallback);
            assertEquals(1, PerfTweaks.configured(PerfTweaks.Switch.OSTREL_ENTITY_CULL));
            assertFalse(PerfTweaks.ostrelEntityCull());
            OstrelBench b = bench();
            for (int i = 0; i < 2000 && !game.stopped; i++) {
                now += 50_000_000L;
                b.tick();
                OstrelEntityCull.publishCamera(100.5, 64, -40.5); // the visible-entity extraction's hook
                b.noteFrame(16_000_000L, now, 1_000_000L, 0);
            }
            assertTrue(game.stopped);
            assertFalse(report().has("entityCull"), "the report claims no culling: " + report().keySet());
            assertEquals(1, platform.count("Ostrel perf: ostrelEntityCull unavailable ("), platform.log.toString());
        } finally {
            PerfTweaks.reset();
        }
    }

    @Test
    void anOptionalBlockAppearsOnlyWithItsMeasuredGroup() throws IOException {
        OstrelBench b = bench();
        run(b, 16_000_000L, 0);
        assertFalse(report().has("chunkCoalesce"));
        ChunkCoalesce.get().sliceLoadQueue(new java.util.LinkedHashSet<>(Set.of(1, 2, 3)));
        game.stopped = false;
        game.inWorld = false;
        OstrelBench second = bench();
        run(second, 16_000_000L, 0);
        JsonObject r = report();
        JsonObject block = r.getAsJsonObject("chunkCoalesce");
        assertEquals(List.of("eventDrains", "eventQueuedTotal", "eventQueuedMax", "eventProcessedMax",
                "eventDeferredTotal", "eventBacklogMax"), List.copyOf(block.keySet()), "only the event group ran");
        List<String> keys = List.copyOf(r.keySet());
        assertEquals(keys.indexOf("renderOnlyClampedFrames") + 1, keys.indexOf("chunkCoalesce"));
        assertTrue(r.getAsJsonObject("metricDefinitions").has("chunkCoalesce.eventQueuedMax"));

        TerrainSpike spike = TerrainSpike.get();
        spike.beginFrame();
        spike.noteLayer(0, 300, 20);
        spike.noteLayer(2, 50, 1);
        spike.noteSections(400, 320);
        spike.notePrepareNanos(500_000L);
        spike.noteSubmitNanos(3_000_000L);
        spike.beginFrame();
        game.stopped = false;
        game.inWorld = false;
        run(bench(), 16_000_000L, 0);
        JsonObject t = report().getAsJsonObject("terrainSpike");
        assertEquals(List.of("frames", "drawsAvg", "drawGroupsAvg", "drawsPerGroup", "drawsAvgByLayer",
                "sectionsVisibleAvg", "sectionsDrawnAvg", "prepareAvgMs", "submitAvgMs", "submitMaxMs",
                "submitMaxTableCreates", "submitShareOfRenderPct", "terrainShareOfRenderPct"), List.copyOf(t.keySet()));
        assertEquals("350.0", t.get("drawsAvg").getAsString());
        assertEquals("16.67", t.get("drawsPerGroup").getAsString());
        assertEquals("20.00", t.get("submitShareOfRenderPct").getAsString(), "3 ms of a 15 ms render-only frame");
        assertEquals(List.of("solid", "cutout", "translucent"), List.copyOf(t.getAsJsonObject("drawsAvgByLayer").keySet()));
        List<String> order = List.copyOf(report().keySet());
        assertTrue(order.indexOf("terrainSpike") < order.indexOf("chunkCoalesce"));
    }

    private void assertAbortForm(JsonObject r, boolean staged) {
        List<String> want = new ArrayList<>(List.of("schema", "label", "world", "scene", "aborted", "display"));
        if (staged) {
            want.add("sceneStage");
        }
        assertEquals(want, List.copyOf(r.keySet()));
        assertEquals(DISPLAY_KEYS, List.copyOf(r.getAsJsonObject("display").keySet()), "the same display block");
        assertTrue(game.stopped, "an abort always quits");
    }

    @Test
    void fullscreenThatNeverTakesRefusesTheSideAfterTwoAttempts() throws IOException {
        game.fullscreenTakes = false;
        OstrelBench b = bench("ostrel.bench.fullscreen=true", "ostrel.bench.quit=false");
        run(b, 16_000_000L, 0);
        JsonObject r = report();
        assertAbortForm(r, false);
        assertEquals("fullscreen was ordered and never took: window 1280x720 fullscreen=false after 2 attempt(s), "
                + "monitor mode 1920x1080. Published numbers run fullscreen; a windowed run is a different workload, "
                + "not a slower one.", r.get("aborted").getAsString());
        assertEquals(2, r.getAsJsonObject("display").get("attempts").getAsInt());
        assertEquals(1280, r.getAsJsonObject("display").get("widthAtMeasure").getAsInt());
        assertEquals(1, platform.count("fullscreen requested (attempt 2)"));
        assertFalse(Files.exists(dir.resolve("ostrel-bench-ab-a-frames.csv")));
    }

    @Test
    void fullscreenThatTakesIsVerifiedAndMeasured() throws IOException {
        OstrelBench b = bench("ostrel.bench.fullscreen=true");
        run(b, 16_000_000L, 0);
        JsonObject d = report().getAsJsonObject("display");
        assertTrue(d.get("achieved").getAsBoolean());
        assertEquals(1, d.get("attempts").getAsInt());
        assertEquals(1, platform.count("Ostrel bench: fullscreen VERIFIED at 1920x1079 after 1 attempt(s)"));
    }

    @ParameterizedTest(name = "{0}x{1} on {2}x{3}: {4}")
    @CsvSource({"1920, 1080, 1920, 1080, true", "1920, 1079, 1920, 1080, true", "1919, 1080, 1920, 1080, false",
        "1920, 1078, 1920, 1080, false", "800, 600, -1, -1, true"})
    void fullscreenCountsWhenItCoversTheMonitorModeLessOneRow(int w, int h, int mw, int mh, boolean ok) {
        assertEquals(ok, OstrelBench.fullscreenSatisfied(true, w, h, new int[] {mw, mh}));
        assertFalse(OstrelBench.fullscreenSatisfied(false, w, h, new int[] {mw, mh}));
    }

    @Test
    void aStagedSceneWhoseFootprintNeverLoadsIsRefusedAtTheDeadline() throws IOException {
        game.missingChunks = 1;
        OstrelBench b = bench("ostrel.bench.scene=HARD", "ostrel.bench.warmup=5");
        assertEquals(62, b.deadlineTick());
        assertEquals(280, bench("ostrel.bench.warmup=20").deadlineTick());
        run(b, 16_000_000L, 0);
        JsonObject r = report();
        assertAbortForm(r, true);
        assertTrue(r.get("aborted").getAsString().startsWith("the hard scene's footprint never finished loading — 5 of "
                + "9 chunks around the player were still missing at tick 62 (deadline 62 of 100 warmup ticks)."),
                r.get("aborted").getAsString());
        assertTrue(r.getAsJsonObject("sceneStage").get("timedOut").getAsBoolean());
        assertEquals(-1, r.getAsJsonObject("sceneStage").get("waitedTicks").getAsInt());
    }

    @Test
    void aStagedSceneStillSummoningWhenTheWindowOpensIsRefused() throws IOException {
        OstrelBench b = bench("ostrel.bench.scene=armored", "ostrel.bench.warmup=3");
        run(b, 16_000_000L, 0);
        JsonObject r = report();
        assertAbortForm(r, true);
        assertTrue(r.get("aborted").getAsString().startsWith("the armored scene was still summoning inside the "
                + "measured window (finished at tick 90 of 60 warmup ticks)"), r.get("aborted").getAsString());
        assertEquals(363, game.commands.size(), "three arena commands and 360 summons");
    }

    @Test
    void aStagedSceneInTimeIsMeasuredWithItsStageBlock() throws IOException {
        OstrelBench b = bench("ostrel.bench.scene=occluded", "ostrel.bench.warmup=6");
        run(b, 16_000_000L, 0);
        JsonObject r = report();
        assertFalse(r.has("aborted"));
        JsonObject s = r.getAsJsonObject("sceneStage");
        assertEquals(42, s.get("stagedTick").getAsInt());
        assertEquals(0, s.get("waitedTicks").getAsInt());
        assertEquals(40, s.get("blocksCleared").getAsInt());
        assertEquals(100, s.get("arenaX").getAsInt());
        assertEquals(-41, s.get("arenaZ").getAsInt());
        assertEquals(1, platform.count("Ostrel bench: occluded scene — 75 of 300 entities stand in the doorway's line of sight, the other 225 are behind stone"));
        List<String> keys = List.copyOf(r.keySet());
        assertEquals(keys.indexOf("scene") + 1, keys.indexOf("sceneStage"));
        assertTrue(r.getAsJsonObject("metricDefinitions").has("sceneStage.blocksCleared"));
    }

    @ParameterizedTest(name = "world \"{0}\" safe: {1}")
    @CsvSource(delimiter = '|', textBlock = """
            ostrel-bench        | true
            My World 2          | true
            ../other            | false
            a/b                 | false
            a\\\\b              | false
            ..                  | false
            .hidden             | false
            trailing.           | false
            CON                 | false
            nul.txt             | false
            C:evil              | false
            """)
    void theWorldMustBeAPlainFolderName(String name, boolean safe) {
        assertEquals(safe, OstrelBench.safeWorldName(name));
    }

    @Test
    void anUnsafeWorldNameIsRefusedBeforeAnyWorldIsTouched() throws IOException {
        OstrelBench b = bench("ostrel.bench.world=../../outside");
        run(b, 16_000_000L, 0);
        assertEquals(List.of(), game.worlds);
        JsonObject r = report();
        assertAbortForm(r, false);
        assertEquals(-1, r.getAsJsonObject("display").get("widthAtMeasure").getAsInt());
        assertFalse(Files.exists(dir.getParent().resolve("outside")));
    }

    @Test
    void anExistingWorldIsOpenedAndUnarmedSettingsDoNothing() throws IOException {
        Files.createDirectories(dir.resolve("saves/ostrel-bench"));
        Files.writeString(dir.resolve("saves/ostrel-bench/level.dat"), "x");
        run(bench(), 16_000_000L, 0);
        assertEquals(List.of("open ostrel-bench"), game.worlds);
        assertFalse(OstrelBench.Settings.read(k -> null).armed());
        assertFalse(OstrelBench.Settings.read(k -> k.equals("ostrel.bench") ? "1.5" : null).armed(),
                "not a whole number: the default");
        assertEquals("default", OstrelBench.Settings.read(k -> k.equals("ostrel.bench.scene") ? "elsewhere" : null).scene());
    }
}
