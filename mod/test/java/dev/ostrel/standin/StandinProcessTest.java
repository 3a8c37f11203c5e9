package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import dev.ostrel.testing.Children;
import dev.ostrel.testing.TestConfig;
import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The stand-in as the game process a launcher starts: properties in, log lines and exit codes out. */
class StandinProcessTest {
    @TempDir
    Path game;

    @BeforeEach
    void placeMod() throws IOException {
        Files.createDirectories(game.resolve("mods"));
        Files.copy(TestConfig.modJar(), game.resolve("mods").resolve("ostrel-mod.jar"));
    }

    /** The JDK the mod declares it needs; the test is skipped, visibly, without one. */
    private static Path modernJava() {
        Optional<Path> java = TestConfig.javaAtLeast(25);
        assumeTrue(java.isPresent(), "skipped: no JDK >= 25 in /usr/lib/jvm (the mod needs java >=25)");
        return java.get();
    }

    private record Run(int exit, List<String> lines) {
        boolean has(String fragment) {
            return lines.stream().anyMatch(l -> l.contains(fragment));
        }
    }

    private Process start(Path java, String... props) throws IOException {
        List<String> cmd = new ArrayList<>();
        cmd.add(java.toString());
        cmd.addAll(List.of("-Xmx256m", "-Xms16m"));  // a small fixed heap, not one sized from the host
        cmd.add("-XX:TieredStopAtLevel=1");  // a run of seconds: the quick compiler only, no optimising one
        cmd.addAll(List.of(props));
        cmd.addAll(List.of("-jar", TestConfig.standinJar().toString(), "--username", "Alex", "--version", "26.2",
                "--gameDir", game.toString(), "--accessToken", "not-a-real-token"));
        ProcessBuilder pb = new ProcessBuilder(cmd).redirectErrorStream(true);
        pb.environment().remove("DISPLAY");
        return Children.start(pb);
    }

    private Run run(Path java, String... props) throws Exception {
        Process p = start(java, props);
        List<String> lines = new ArrayList<>();
        try (BufferedReader r = new BufferedReader(new InputStreamReader(p.getInputStream(), StandardCharsets.UTF_8))) {
            for (String line = r.readLine(); line != null; line = r.readLine()) {
                lines.add(line);
            }
        }
        assertTrue(p.waitFor(300, TimeUnit.SECONDS));
        return new Run(p.exitValue(), lines);
    }

    @Test
    void runsToTheTitleAndExitsCleanly() throws Exception {
        long t0 = System.currentTimeMillis();
        Run r = run(modernJava(), "-Dostrel.play.t0=" + t0, "-Dostrel.presence=off");
        assertEquals(0, r.exit(), String.join("\n", r.lines()));
        assertTrue(r.has("Setting user: Alex"));
        assertTrue(r.has("(ostrel) Ostrel mod 0.1.0 initialized"));
        assertTrue(r.has("(ostrel) startup: click-to-title "), String.join("\n", r.lines()));
        assertFalse(r.has("not-a-real-token"), "the token is never printed");
        assertTrue(Files.isRegularFile(game.resolve("config/ostrel/features.json")));
        // The chat defaults set no option here (the chat option instances are not bound): the mod leaves
        // the game's options file as the game keeps it.
        Path options = game.resolve("options.txt");
        assertFalse(Files.isRegularFile(options) && Files.readString(options).contains("chatScale"));
    }

    @Test
    void aPlayedSessionLeavesASummaryTheLauncherReads() throws Exception {
        Run r = run(modernJava(), "-Dostrel.analytics=1", "-Dostrel.presence=off", "-Dstandin.ticks=700",
                "-Dstandin.world=Summary");
        assertEquals(0, r.exit(), String.join("\n", r.lines()));
        assertTrue(r.has("Ostrel: usage summary on (the player opted in)"));
        assertFalse(r.has("HUD widget"), "every widget painted in the stand-in's frames");
        String text = Files.readString(game.resolve("ostrel-session.json"), StandardCharsets.UTF_8);
        var events = dev.ostrel.client.analytics.SessionSummaryTest.launcherReads(text);
        assertTrue(events.containsKey("perf.summary"), text);
        // The game's own HUD elements are not replaced on this binding, so only the mod's widgets count.
        assertEquals(List.of(3, 0L, 0L), events.get("hud.summary"), text);
        assertFalse(Files.exists(game.resolve("ostrel-session.json.tmp")));
    }

    @Test
    void scriptedCrashPrintsTheMarkerAndFails() throws Exception {
        Run r = run(modernJava(), "-Dstandin.crashAtTick=5");
        assertTrue(r.has("#@!@# Game crashed!"));
        assertEquals(255, r.exit());
    }

    @Test
    void scriptedExitCode() throws Exception {
        Run r = run(modernJava(), "-Dstandin.exitCode=3", "-Dstandin.ticks=2", "-Dstandin.world=Bench");
        assertEquals(3, r.exit());
        assertTrue(Files.isRegularFile(game.resolve("saves/Bench/level.dat")));
    }

    @Test
    void exitsAtTheTitleWhenAskedEvenWhileScriptedToHang() throws Exception {
        Run r = run(modernJava(), "-Dstandin.hang=true", "-Dostrel.e2e.exitAtTitle=true");
        assertEquals(0, r.exit());
        assertTrue(r.has("startup: game-to-title"));
    }

    /**
     * An AOT training run ends its recording at the title screen from inside the runtime; a game
     * that quits at the title or soon after exits cleanly, with the configuration written once.
     */
    @Test
    void aTrainingRunThatQuitsAtOrSoonAfterTheTitleExitsCleanly() throws Exception {
        Path java = modernJava();
        String[][] cases = {
            {"-Dostrel.e2e.exitAtTitle=true"},
            {"-Dstandin.ticks=2"},
            {"-Dstandin.ticks=40"},
            {"-Dstandin.ticks=400"},
        };
        for (String[] exitAt : cases) {
            Path conf = game.resolve("training.aotconf");
            Files.deleteIfExists(conf);
            List<String> props = new ArrayList<>(List.of("-XX:AOTMode=record", "-XX:AOTConfiguration=" + conf,
                    "-Dostrel.presence=off"));
            props.addAll(List.of(exitAt));
            Run r = run(java, props.toArray(new String[0]));
            String what = exitAt[0] + "\n" + String.join("\n", r.lines());
            assertEquals(0, r.exit(), what);
            assertFalse(r.has("A fatal error has been detected"), what);
            assertEquals(1, r.lines().stream().filter(l -> l.contains("AOTConfiguration recorded: " + conf)).count(), what);
            assertTrue(Files.isRegularFile(conf), what);
        }
    }

    @Test
    void aHangingGameRunsUntilStopped() throws Exception {
        Process p = start(modernJava(), "-Dstandin.hang=true");
        try (BufferedReader r = new BufferedReader(new InputStreamReader(p.getInputStream(), StandardCharsets.UTF_8))) {
            String line;
            do {
                line = r.readLine();
            } while (line != null && !line.contains("Ostrel mod 0.1.0 initialized"));
            assertTrue(line != null, "the game started");
            assertFalse(p.waitFor(300, TimeUnit.MILLISECONDS), "still running");
        } finally {
            p.destroy();
            assertTrue(p.waitFor(300, TimeUnit.SECONDS));
        }
    }

    @Test
    void hostileFilesAreRefusedWhileTheGameRunsOn() throws Exception {
        Path config = Files.createDirectories(game.resolve("config/ostrel"));
        Files.writeString(config.resolve("features.json"),
                "{\"modules\": {}, \"extra\": " + "[".repeat(5_000) + "]".repeat(5_000) + "}");
        Files.writeString(config.resolve("cosmetics.json"), "{\"loadout\": {}, \"pad\": \"" + "x".repeat(32 << 20) + "\"}");
        Process p = start(modernJava(), "-Dstandin.hang=true", "-Dostrel.presence=off");
        java.util.concurrent.BlockingQueue<String> out = new java.util.concurrent.LinkedBlockingQueue<>();
        Thread pump = new Thread(() -> {
            try (BufferedReader r = new BufferedReader(new InputStreamReader(p.getInputStream(), StandardCharsets.UTF_8))) {
                for (String line = r.readLine(); line != null; line = r.readLine()) {
                    out.add(line);
                }
            } catch (IOException ignored) {
                // the process was stopped
            }
        }, "standin-output");
        pump.setDaemon(true);
        pump.start();
        List<String> lines = new ArrayList<>();
        try {
            boolean features = false;
            boolean cosmetics = false;
            long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(180);
            while (!(features && cosmetics) && System.nanoTime() < deadline && (p.isAlive() || !out.isEmpty())) {
                String line = out.poll(200, TimeUnit.MILLISECONDS);
                if (line == null) {
                    continue;
                }
                lines.add(line);
                features |= line.contains("features.json unreadable") && line.contains("nests deeper than");
                cosmetics |= line.contains("cosmetics.json unreadable") && line.contains("exceeds");
            }
            assertTrue(features && cosmetics, String.join("\n", lines));
            assertTrue(p.isAlive(), "the game runs on past both refusals\n" + String.join("\n", lines));
        } finally {
            p.destroy();
            assertTrue(p.waitFor(300, TimeUnit.SECONDS));
        }
        assertFalse(lines.stream().anyMatch(l -> l.contains("StackOverflowError")), String.join("\n", lines));
    }

    @Test
    void anOldRuntimeIsRefusedByTheLoader() throws Exception {
        Path java = Path.of(System.getProperty("java.home"), "bin", "java");
        assumeTrue(Runtime.version().feature() < 25, "skipped: the test runtime already satisfies java >=25");
        Run r = run(java);
        assertEquals(1, r.exit());
        assertTrue(r.has("Incompatible mods found! mod ostrel needs java >=25, found " + Runtime.version().feature()));
    }
}
