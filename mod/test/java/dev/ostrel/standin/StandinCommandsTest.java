package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;

import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.standin.loader.LaunchOptions;
import dev.ostrel.standin.loader.StandinLoader;
import dev.ostrel.testing.TestConfig;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The mod's client commands in the loaded game: there with presence, absent without it. */
class StandinCommandsTest {
    @TempDir
    Path game;

    @ParameterizedTest(name = "presence {0}")
    @CsvSource(delimiter = '|', textBlock = """
            on  | grey "None of your Ostrel friends is hosting a world."
            off | sent to server: /ostrel hosting
            """)
    void theCommandsStartWithPresenceOnly(String presence, String reply) throws Exception {
        Files.createDirectories(game.resolve("mods"));
        Files.copy(TestConfig.modJar(), game.resolve("mods").resolve("ostrel-mod.jar"));
        String before = System.getProperty("ostrel.presence");
        if (presence.equals("off")) {
            System.setProperty("ostrel.presence", "off");
        } else {
            System.clearProperty("ostrel.presence");
        }
        GameControl g;
        try {
            g = StandinLoader.launch(LaunchOptions.forTest(game));
        } finally {
            if (before == null) {
                System.clearProperty("ostrel.presence");
            } else {
                System.setProperty("ostrel.presence", before);
            }
        }
        assertEquals(List.of(reply), g.command("/ostrel hosting"));
        g.command("/ostrel join Alex confirm");
        g.tick(2);
        assertEquals(List.of(), g.connections());
    }
}
