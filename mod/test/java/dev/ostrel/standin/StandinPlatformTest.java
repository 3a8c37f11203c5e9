package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.platform.GamePlatform;
import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.standin.loader.LaunchOptions;
import dev.ostrel.standin.loader.StandinLoader;
import dev.ostrel.testing.StandinGames;
import dev.ostrel.testing.TestConfig;
import java.lang.reflect.Method;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Set;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The platform the mod runs on in the stand-in game is the Fabric binding, the code that runs on the real
 * game, built over the detached platform as there (the stand-in answers no port itself); its clock is the
 * game's own time source and its host reaches the game's client and system helper.
 */
class StandinPlatformTest {
    private static final String PROBE = "dev.ostrel.standin.game.StandinPlatformProbe";

    @TempDir
    Path game;

    @Test
    void theStandinGameRunsTheModOnTheFabricBinding() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        assertEquals("dev.ostrel.client.fabric.FabricPlatform", g.callStatic(PROBE, "platformClass"));
        assertEquals("dev.ostrel.client.fabric.GameClock", g.callStatic(PROBE, "clockClass"));
        assertEquals("dev.ostrel.client.fabric.FabricHost", g.callStatic(PROBE, "hostClass"));
    }

    @Test
    void theLoaderPortReadsTheAccessTokenTheGameWasStartedWith() throws Exception {
        Files.createDirectories(game.resolve("mods"));
        Files.copy(TestConfig.modJar(), game.resolve("mods").resolve("ostrel-mod.jar"));
        GameControl g = StandinLoader.launch(LaunchOptions.forTest(game).withLaunchArguments("--username", "Steve",
                "--accessToken", "tok-123", "--version", "26.2"));
        assertEquals(List.of("tok-123", "--username Steve --version 26.2"), g.callStatic(PROBE,
                "accessTokenAndSanitisedLine"), "the token is read unsanitised and kept out of the sanitised line");
        GameControl none = StandinGames.launchWithMod(game.resolve("other"));
        assertEquals("", ((List<?>) none.callStatic(PROBE, "accessTokenAndSanitisedLine")).get(0),
                "a game started without a token has none");
    }

    @Test
    void thePlatformUnderTheBindingIsTheDetachedOneAsOnTheRealGame() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        @SuppressWarnings("unchecked")
        List<String> under = (List<String>) g.callStatic(PROBE, "underneath");
        assertEquals("dev.ostrel.client.platform.DetachedPlatform", under.get(0));
        List<String> foreign = under.stream().filter(c -> !c.startsWith("dev.ostrel.client.platform.")).toList();
        assertEquals(List.of(), foreign, "every port underneath is the detached platform's own or a port's neutral one");
        @SuppressWarnings("unchecked")
        List<String> ports = (List<String>) g.callStatic(PROBE, "ports");
        assertTrue(ports.size() > 20, ports.toString());
        assertEquals(List.of(), ports.stream().filter(p -> !p.contains("=dev.ostrel.client.")).toList(),
                "every port the mod reaches is the mod's own code");
    }

    @Test
    void whatTheBindingLeavesUnboundReadsOffAsOnTheRealGame() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        g.joinWorld("unbound");
        g.tick(1);
        assertEquals(List.of(List.of(), "null", -1, 0, "null", List.of(), 0.5, false, false),
                g.callStatic(PROBE, "unboundParts"), "effects, the blocking hand, ping, boss bars, session profile,"
                        + " the aimed block's outline, mouse sensitivity and the previews, with a player in");
    }

    /** Each port type of the platform: the platform itself and what its accessors answer. */
    private static Set<Class<?>> portTypes() {
        Set<Class<?>> types = new java.util.HashSet<>(Set.of(GamePlatform.class));
        for (Method m : GamePlatform.class.getMethods()) {
            if (m.getParameterCount() == 0 && m.getReturnType().getPackage() == GamePlatform.class.getPackage()) {
                types.add(m.getReturnType());
            }
        }
        return types;
    }

    @Test
    void theStandinJarImplementsNoPortOfItsOwn() throws Exception {
        Set<Class<?>> ports = portTypes();
        List<String> implementing = new ArrayList<>();
        int seen = 0;
        try (JarFile jar = new JarFile(TestConfig.standinJar().toFile())) {
            for (JarEntry e : java.util.Collections.list(jar.entries())) {
                String name = e.getName();
                if (!name.endsWith(".class") || name.equals("module-info.class")) {
                    continue;
                }
                Class<?> c = Class.forName(name.substring(0, name.length() - 6).replace('/', '.'), false,
                        StandinPlatformTest.class.getClassLoader());
                seen++;
                for (Class<?> port : ports) {
                    if (port.isAssignableFrom(c) && c != port) {
                        implementing.add(c.getName() + " implements " + port.getSimpleName());
                    }
                }
            }
        }
        assertTrue(seen > 100, "the stand-in's classes were read: " + seen);
        assertEquals(List.of(), implementing, "the stand-in is a stand-in of the game, never of the mod's ports");
    }

    /** The binding's names of whole ports, as its log names a port it answers with the platform underneath. */
    private static final Set<String> WHOLE_PORTS = Set.of("loader", "log", "client events", "payload channels",
            "key bindings", "HUD layers", "options", "textures", "render submission", "screens", "clipboard",
            "window", "resource reloads", "particle types", "level view", "block shapes", "client state", "video",
            "containers", "chat", "client commands", "server connections", "resource packs");

    @Test
    void noWholePortIsLeftToThePlatformUnderneath() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        String marker = "ports not bound to this game (their features are off): ";
        List<String> lines = g.log().stream().filter(l -> l.contains(marker)).toList();
        assertEquals(1, lines.size(), "the binding names what it leaves once: " + g.log());
        String line = lines.get(0);
        List<String> whole = Arrays.stream(line.substring(line.indexOf(marker) + marker.length()).split(", "))
                .filter(WHOLE_PORTS::contains).toList();
        assertEquals(List.of(), whole, "every port is the binding's own object, only parts fall back: " + line);
    }

    @Test
    void theClockIsTheGamesTimeSource() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        long nanos = (Long) g.callStatic(PROBE, "nanoTime");
        long millis = (Long) g.callStatic(PROBE, "currentTimeMillis");
        g.advanceMillis(1234);
        assertEquals(nanos + 1_234_000_000L, (Long) g.callStatic(PROBE, "nanoTime"), "the game's monotonic time");
        assertEquals(millis + 1234, (Long) g.callStatic(PROBE, "currentTimeMillis"), "the game's wall clock");
        g.tick(2);
        assertEquals(nanos + 1_334_000_000L, (Long) g.callStatic(PROBE, "nanoTime"), "ticks move the game's time");
    }

    @Test
    void theHostStopsTheGamesClientAndShowsAFolderThroughTheGame() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        assertTrue((Boolean) g.callStatic(PROBE, "openConfigFolder"));
        String shown = "file manager asked to show " + game.resolve("config").toUri();
        assertTrue(g.log().stream().anyMatch(l -> l.endsWith(shown)), shown + " in " + g.log());
        assertFalse(g.stopRequested());
        g.callStatic(PROBE, "requestStop");
        assertTrue(g.stopRequested(), "the request reached the game's client");
    }
}
