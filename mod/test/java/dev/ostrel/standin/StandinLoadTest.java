package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.standin.loader.LaunchOptions;
import dev.ostrel.standin.loader.StandinLoader;
import dev.ostrel.standin.loader.VersionRange;
import dev.ostrel.testing.TestConfig;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.List;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class StandinLoadTest {
    static final List<String> START_ORDER = List.of("particle types", "photo booth and model export",
            "avatar contexts", "cosmetics manager", "content manifest", "emote engine", "features manager",
            "session summary", "server policy, server rules and world locks", "world-join span", "player roster",
            "presence client", "discord activity", "pause-menu entry",
            "window mode, inactivity frame rate and terrain budget", "perf-caches reload listener",
            "performance switch refresh", "hud compositor chat signals",
            "flight recorder, diagnostic mode and benchmark", "font warm-up");

    @TempDir
    Path game;

    @BeforeEach
    void placeMod() throws IOException {
        Files.createDirectories(game.resolve("mods"));
        Files.copy(TestConfig.modJar(), game.resolve("mods").resolve("ostrel-mod.jar"));
    }

    private static int indexOf(List<String> log, String fragment) {
        for (int i = 0; i < log.size(); i++) {
            if (log.get(i).contains(fragment)) {
                return i;
            }
        }
        return -1;
    }

    @Test
    void loadsTheJarAndStartsComponentsInOrder() throws Exception {
        GameControl g = StandinLoader.launch(LaunchOptions.forTest(game));
        List<String> log = g.log();
        int pre = indexOf(log, "Entry point preLaunch of ostrel: dev.ostrel.client.OstrelPreLaunch");
        int woven = indexOf(log, "Woven ");
        int client = indexOf(log, "Entry point client of ostrel: dev.ostrel.client.OstrelClient");
        assertTrue(pre >= 0 && pre < woven && woven < client, String.join("\n", log));
        int last = client;
        for (String step : START_ORDER) {
            int at = indexOf(log, "DEBUG ostrel: Ostrel start-up: " + step);
            assertTrue(at > last, step + " starts after the step before it\n" + String.join("\n", log));
            last = at;
        }
        int initialized = indexOf(log, "INFO ostrel: Ostrel mod 0.1.0 initialized");
        assertTrue(initialized > last);
        assertEquals(1, log.stream().filter(l -> l.contains("INFO ostrel: Ostrel: not bound to this game (these features "
                + "are off): freecam's camera on 26.2, terrain draw list (terrainSpike),")).count(),
                "the features whose injections have no binding are named once\n" + String.join("\n", log));
        assertTrue(indexOf(log, "INFO ostrel: Ostrel features initialized (") > 0);
        assertEquals(-1, indexOf(log, "failed"), String.join("\n", log));
        assertTrue(indexOf(log, "startup: game-to-title") > initialized, "the title screen reached the start-up span");
        assertEquals("title", g.screen());
        assertTrue(g.canLoad("com.twelvemonkeys.imageio.plugins.webp.WebPImageReaderSpi"),
                "nested jars are on the class path");
        assertTrue(Files.isRegularFile(game.resolve(".standin/jars/ostrel/imageio-webp-3.9.4.jar")));
    }

    @Test
    void theModRunsOnTheFabricBindingOfTheGame() throws Exception {
        GameControl g = StandinLoader.launch(LaunchOptions.forTest(game));
        Object platform = g.callStatic("dev.ostrel.client.platform.Platform", "get");
        assertEquals("dev.ostrel.client.fabric.FabricPlatform", platform.getClass().getName());
        List<String> log = g.log();
        assertEquals(-1, indexOf(log, "port is off"), String.join("\n", log));
        assertEquals(-1, indexOf(log, "is off on this game"), String.join("\n", log));
    }

    @Test
    void namesOnceEachHookWhoseTargetTheGameLacks() throws Exception {
        List<String> log;
        System.setProperty(StandinLoader.ABSENT_CLASSES, "net.minecraft.client.Camera,net.minecraft.client.gui.Hud");
        try {
            log = StandinLoader.launch(LaunchOptions.forTest(game)).log();
        } finally {
            System.clearProperty(StandinLoader.ABSENT_CLASSES);
        }
        String line = "WARN ostrel: Ostrel: hooks this game did not take (their features are off): "
                + "CameraMixin, HudExtractEditorSpoofMixin";
        assertEquals(1, log.stream().filter(l -> l.contains(line)).count(), String.join("\n", log));
        assertTrue(indexOf(log, line) < indexOf(log, "Ostrel mod 0.1.0 initialized"));
        assertTrue(indexOf(log, "target net.minecraft.client.Camera was not found") >= 0);

        Path other = Files.createDirectories(game.resolve("other"));
        Files.createDirectories(other.resolve("mods"));
        Files.copy(TestConfig.modJar(), other.resolve("mods").resolve("ostrel-mod.jar"));
        assertEquals(-1, indexOf(StandinLoader.launch(LaunchOptions.forTest(other)).log(), "did not take"),
                "every hook applied");
    }

    @Test
    void weavesTheHooksOfItsGameVersion() throws Exception {
        List<String> on262 = StandinLoader.launch(LaunchOptions.forTest(game)).wovenHooks();
        assertTrue(on262.contains("CommandEncoderSubmitMixin"));
        assertTrue(on262.contains("HudExtractEditorSpoofMixin"));
        assertFalse(on262.contains("GuiExtractEditorSpoofMixin"));
        assertFalse(on262.contains("SodiumChunkCloneCacheMixin"), "no compatibility hook without its mod");
        assertFalse(on262.contains("HumanoidModelMixin"), "the humanoid model's hook is 26.1's only");
        assertEquals(29, on262.size());
        List<String> on261 = StandinLoader.launch(LaunchOptions.forTest(game).withGameVersion("26.1.2")).wovenHooks();
        assertTrue(on261.contains("GuiExtractEditorSpoofMixin"));
        assertFalse(on261.contains("CommandEncoderSubmitMixin"));
        assertTrue(on261.contains("HumanoidModelMixin"));
    }

    @ParameterizedTest(name = "java {0}, game {1}")
    @CsvSource({"17, 26.2, java >=25, found 17", "25, 26.3, minecraft >=26.1 <26.3, found 26.3",
        "25, 26.0.1, minecraft >=26.1 <26.3, found 26.0.1"})
    void refusesAGameOrRuntimeOutsideTheDependencies(String java, String gameVersion, String need, String found) {
        LaunchOptions o = LaunchOptions.forTest(game).withJavaVersion(java).withGameVersion(gameVersion);
        StandinLoader.LaunchException e = assertThrows(StandinLoader.LaunchException.class, () -> StandinLoader.launch(o));
        assertEquals("mod ostrel needs " + need + ", " + found, e.getMessage());
    }

    @ParameterizedTest(name = "{0} in {1}: {2}")
    @CsvSource(delimiter = '|', textBlock = """
            26.2     | >=26.1 <26.3 | true
            26.10    | >=26.1 <26.3 | false
            26.2.1   | >=26.1 <26.3 | true
            26.3-rc1 | >=26.1 <26.3 | true
            26.1-rc1 | >=26.1       | false
            0.19.3   | >=0.19.3     | true
            0.19.10  | >=0.19.3     | true
            25       | >=25         | true
            17       | >=25         | false
            1.0      | *            | true
            """)
    void dependencyRanges(String version, String range, boolean ok) {
        assertEquals(ok, VersionRange.satisfies(version, range));
    }

    @Test
    void launcherEntriesSurviveTheModsWriteAndChangesArePickedUpWithinTwoSeconds() throws Exception {
        Path features = game.resolve("config/ostrel/features.json");
        Files.createDirectories(features.getParent());
        Files.writeString(features, """
                {"schema": 1, "modules": {
                  "perf": {"options": {"hudCompositorHz": "90", "futureSwitch": "on"}},
                  "keystrokes": {"enabled": true, "anchor": "bottom-left", "x": 20.0, "y": 30.0, "scale": 1.5}},
                 "importedBy": "launcher"}
                """);
        GameControl g = StandinLoader.launch(LaunchOptions.forTest(game));
        JsonObject written = JsonParser.parseString(Files.readString(features)).getAsJsonObject();
        assertTrue(written.getAsJsonObject("flags").get("chatDefaultsApplied").getAsBoolean(), "the mod wrote");
        assertEquals("launcher", written.get("importedBy").getAsString());
        JsonObject modules = written.getAsJsonObject("modules");
        assertEquals("on", modules.getAsJsonObject("perf").getAsJsonObject("options").get("futureSwitch").getAsString());
        assertEquals("bottom-left", modules.getAsJsonObject("keystrokes").get("anchor").getAsString());
        // The chat option instances are not bound (no versioned 26.x source shows them): the relaxed chat
        // defaults leave the game's options as they were.
        assertEquals(1.0, g.option("chatScale"), 1e-9, "the chat defaults leave the unbound chat options alone");
        Path options = game.resolve("options.txt");
        assertFalse(Files.isRegularFile(options) && Files.readString(options).contains("chatScale:0.7"));

        g.tick(1);
        assertEquals(90, g.callStatic("dev.ostrel.client.perf.PerfTweaks", "hudCompositorHz"));
        Path tmp = features.resolveSibling("launcher.tmp");
        Files.writeString(tmp, "{\"schema\": 1, \"modules\": {\"perf\": {\"options\": {\"hudCompositorHz\": \"500\"}}}}");
        Files.move(tmp, features, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        g.tick(39);
        assertEquals(90, g.callStatic("dev.ostrel.client.perf.PerfTweaks", "hudCompositorHz"), "1.95 s: not yet");
        g.tick(1);
        assertEquals(240, g.callStatic("dev.ostrel.client.perf.PerfTweaks", "hudCompositorHz"), "2 s: picked up");
    }

    @Test
    void savesAWorldThroughALinkedSavesFolderAndRunsTheReloadListener() throws Exception {
        Path shared = Files.createDirectories(game.resolve("player-saves"));
        Files.createSymbolicLink(game.resolve("saves"), shared);
        GameControl g = StandinLoader.launch(LaunchOptions.forTest(game));
        assertFalse(g.wovenHooks().stream().anyMatch(List.of("FileUtilDirectoriesMixin", "LevelStorageTempFileMixin",
                "PlayerDataTempFileMixin")::contains), "the folders and temporary files of a save are the game's own");
        g.joinWorld("New World");
        assertEquals(null, g.screen());
        g.tick(20);
        g.leaveWorld();
        assertTrue(Files.isRegularFile(shared.resolve("New World/level.dat")), "saved inside the link target");
        try (var files = Files.list(shared.resolve("New World"))) {
            assertEquals(List.of("level.dat", "playerdata"), files.map(p -> p.getFileName().toString()).sorted().toList(),
                    "no temporary file left behind");
        }
        assertEquals("title", g.screen());
        g.reloadResources();
        g.chat("hello");
        assertEquals(0L, g.callStatic("dev.ostrel.client.perf.HudCompositorSignals", "count"),
                "incoming chat is not bound, so it signals nothing");
        assertEquals(true, g.callStatic("dev.ostrel.client.features.ServerPolicy", "ready"));
    }
}
