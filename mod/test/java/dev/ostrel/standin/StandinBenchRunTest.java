package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.testing.TestConfig;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.concurrent.TimeUnit;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The stand-in started the way the launcher's A/B benchmark starts the game: it runs the benchmark
 * by itself, exits, and leaves a report and frames file of the shape the launcher's reader takes.
 */
class StandinBenchRunTest {
    @TempDir
    Path game;

    /** The report's members and their JSON kinds: n integer, d decimal, b boolean, s text, o object. */
    static final Map<String, String> SCHEMA = Map.ofEntries(Map.entry("schema", "n"), Map.entry("label", "s"),
            Map.entry("context", "o"), Map.entry("display", "o"), Map.entry("framesFile", "s"), Map.entry("world", "s"),
            Map.entry("scene", "s"), Map.entry("shadersActive", "b"), Map.entry("seed", "n"),
            Map.entry("warmupSecs", "n"), Map.entry("measureSecs", "n"), Map.entry("frames", "n"),
            Map.entry("avgFps", "d1"), Map.entry("p50FrameMs", "d2"), Map.entry("p99FrameMs", "d2"),
            Map.entry("p999FrameMs", "d2"), Map.entry("p1Fps", "d1"), Map.entry("pointOnePercentLowFps", "d1"),
            Map.entry("onePercentLowAvgFps", "d1"), Map.entry("onePercentLowIntegralFps", "d1"),
            Map.entry("stallCount", "n"), Map.entry("stallTotalMs", "d1"), Map.entry("maxFrameMs", "d2"),
            Map.entry("stutterFramePct", "d2"), Map.entry("stutterTimePct", "d2"),
            Map.entry("gpuUtilAvgPercent", "d1"), Map.entry("gpuBusyAvgMs", "d2"), Map.entry("gpuTimer", "o"),
            Map.entry("presentTimerActive", "b"), Map.entry("uncappedEquivalentFps", "d1"),
            Map.entry("renderOnlyP50Ms", "d2"), Map.entry("renderOnlyP99Ms", "d2"),
            Map.entry("presentWaitAvgMs", "d2"), Map.entry("fenceWaitAvgMs", "d2"),
            Map.entry("renderOnlyClampedFrames", "n"), Map.entry("metricDefinitions", "o"),
            Map.entry("renderDistance", "n"), Map.entry("os", "s"), Map.entry("java", "s"));
    static final Map<String, String> CONTEXT = Map.ofEntries(Map.entry("windowWidth", "n"),
            Map.entry("windowHeight", "n"), Map.entry("fullscreen", "b"), Map.entry("focused", "b"),
            Map.entry("monitorRefreshHz", "n"), Map.entry("gpu", "s"), Map.entry("backend", "s"),
            Map.entry("cpuCores", "n"), Map.entry("systemRamGib", "n"), Map.entry("shadersOn", "b"),
            Map.entry("shadersActive", "b"), Map.entry("shaderPack", "s"), Map.entry("entityDistance", "d"),
            Map.entry("guiScale", "d"));
    static final Map<String, String> DISPLAY = Map.of("requested", "b", "achieved", "b", "attempts", "n",
            "widthAtMeasure", "n", "heightAtMeasure", "n", "widthAtReport", "n", "heightAtReport", "n",
            "fullscreenAtReport", "b", "monitorWidth", "n", "monitorHeight", "n");

    private static void check(JsonObject o, Map<String, String> schema, String where, List<String> faults) {
        for (Map.Entry<String, String> e : schema.entrySet()) {
            JsonElement v = o.get(e.getKey());
            String kind = e.getValue();
            boolean ok = v != null && switch (kind.charAt(0)) {
                case 'o' -> v.isJsonObject();
                case 's' -> v.isJsonPrimitive() && v.getAsJsonPrimitive().isString();
                case 'b' -> v.isJsonPrimitive() && v.getAsJsonPrimitive().isBoolean();
                case 'n' -> v.isJsonPrimitive() && v.getAsJsonPrimitive().isNumber() && !v.getAsString().contains(".");
                default -> v.isJsonPrimitive() && v.getAsJsonPrimitive().isNumber()
                        && (kind.length() == 1 || decimals(v.getAsString()) == kind.charAt(1) - '0');
            };
            if (!ok) {
                faults.add(where + e.getKey() + " is not " + kind + ": " + v);
            }
        }
    }

    private static int decimals(String number) {
        int dot = number.indexOf('.');
        return dot < 0 ? 0 : number.length() - dot - 1;
    }

    /** Runs the stand-in in `dir` until it ends by itself with exit code 0; its output. */
    private static String runToItsEnd(List<String> cmd, Path dir) throws Exception {
        ProcessBuilder pb = new ProcessBuilder(cmd).directory(dir.toFile()).redirectErrorStream(true);
        pb.environment().remove("DISPLAY");
        Process p = pb.start();
        byte[] out = p.getInputStream().readAllBytes();
        assertTrue(p.waitFor(300, TimeUnit.SECONDS), "the run stops by itself");
        String log = new String(out, StandardCharsets.UTF_8);
        assertEquals(0, p.exitValue(), log);
        return log;
    }

    @Test
    void aBenchmarkRunExitsByItselfWithAReportAndFramesFileOfTheReadersShape() throws Exception {
        Optional<Path> java = TestConfig.javaAtLeast(25);
        assumeTrue(java.isPresent(), "skipped: no JDK >= 25 in /usr/lib/jvm (the mod needs java >=25)");
        Files.createDirectories(game.resolve("mods"));
        Files.copy(TestConfig.modJar(), game.resolve("mods").resolve("ostrel-mod.jar"));
        List<String> cmd = new ArrayList<>(List.of(java.get().toString(), "-Xmx256m", "-Xms16m", "-Dostrel.bench=1",
                "-Dostrel.bench.warmup=1", "-Dostrel.bench.out=ostrel-bench-ab-b", "-Dostrel.bench.label=B",
                "-Dostrel.bench.quit=true", "-Dostrel.presence=off", "-Dstandin.hang=true",
                "-jar", TestConfig.standinJar().toString(), "--gameDir", game.toString()));
        String log = runToItsEnd(cmd, game);
        assertTrue(log.contains("OSTREL BENCH DONE: "), log);
        assertTrue(log.contains("Ostrel bench: shutting down"), log);
        assertTrue(log.trim().endsWith("Stopping!"), log);

        JsonObject r = JsonParser.parseString(Files.readString(game.resolve("ostrel-bench-ab-b.json"))).getAsJsonObject();
        List<String> faults = new ArrayList<>();
        check(r, SCHEMA, "", faults);
        check(r.getAsJsonObject("context"), CONTEXT, "context.", faults);
        check(r.getAsJsonObject("display"), DISPLAY, "display.", faults);
        assertEquals(List.of(), faults);
        assertEquals(4, r.get("schema").getAsInt());
        assertEquals(20260703L, r.get("seed").getAsLong());
        assertTrue(Files.isRegularFile(game.resolve("saves/ostrel-bench/level.dat")), "the world was created");

        Path csv = game.resolve(r.get("framesFile").getAsString());
        String text = Files.readString(csv);
        assertTrue(text.startsWith("frameNanos\n") && text.endsWith("\n"));
        List<String> lines = text.lines().toList();
        assertEquals(r.get("frames").getAsInt(), lines.size() - 1);
        assertTrue(lines.subList(1, lines.size()).stream().allMatch(l -> l.matches("[0-9]+")
                && Long.parseLong(l) < 1_000_000_000L), "decimal nanoseconds, stalls left out");
        assertTrue(r.get("frames").getAsInt() > 0);
    }

    @Test
    void startedAsALaunchStartsTheGameItTakesTheClassPathAndModsFolderAndRunsOnTheFrameClock() throws Exception {
        Optional<Path> java = TestConfig.javaAtLeast(25);
        assumeTrue(java.isPresent(), "skipped: no JDK >= 25 in /usr/lib/jvm (the mod needs java >=25)");
        // The mods folder lies outside the game folder, as an instance's does, with the event API as a jar.
        Path mods = game.resolve("instance").resolve("mods");
        Path folder = game.resolve("account");
        Files.createDirectories(mods);
        Files.createDirectories(folder);
        Files.copy(TestConfig.modJar(), mods.resolve("ostrel-mod.jar"));
        try (ZipOutputStream zip = new ZipOutputStream(Files.newOutputStream(mods.resolve("fabric-api-1.0.jar")))) {
            zip.putNextEntry(new ZipEntry("fabric.mod.json"));
            zip.write("{\"schemaVersion\": 1, \"id\": \"fabric-api\", \"version\": \"1.0\"}".getBytes(StandardCharsets.UTF_8));
        }
        Files.writeString(game.resolve("unreadable.jar"), "not a jar");
        Files.writeString(folder.resolve("options.txt"), "maxFps:50\nrenderDistance:8\n");
        String classPath = game.resolve("unreadable.jar") + File.pathSeparator + TestConfig.standinJar();
        List<String> cmd = new ArrayList<>(List.of(java.get().toString(), "-Xmx256m", "-Xms16m", "-Dostrel.bench=1",
                "-Dostrel.bench.warmup=1", "-Dostrel.bench.out=ostrel-bench-ab-a", "-Dostrel.bench.label=A",
                "-Dostrel.bench.quit=true", "-Dostrel.presence=off", "-Dstandin.hang=true", "-Dstandin.frameClock=true",
                "-Dfabric.modsFolder=" + mods, "-cp", classPath, "dev.ostrel.standin.loader.Main", "--username", "Alex"));
        String log = runToItsEnd(cmd, folder);
        // The image libraries nested in the mod are mods of their own.
        assertTrue(log.contains("Loading 8 mods: fabric-api 1.0, ostrel "), log);

        // Its working folder is the game folder; every frame lasts one frame at the options' limit.
        JsonObject r = JsonParser.parseString(Files.readString(folder.resolve("ostrel-bench-ab-a.json"))).getAsJsonObject();
        assertEquals(50.0, r.get("avgFps").getAsDouble());
        assertEquals(8, r.get("renderDistance").getAsInt());
        List<String> lines = Files.readString(folder.resolve("ostrel-bench-ab-a-frames.csv")).lines().toList();
        assertEquals(List.of("frameNanos"), lines.subList(0, 1));
        assertEquals(50, lines.size() - 1, "1 s at 50 fps");
        assertTrue(lines.subList(1, lines.size()).stream().allMatch("20000000"::equals), String.join(",", lines));
    }

}
