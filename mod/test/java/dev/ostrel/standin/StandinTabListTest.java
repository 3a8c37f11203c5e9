package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.presence.OstrelUsers;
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

/**
 * The player list of the loaded game through the woven name hook: the local player, always a product
 * user, gets the badge before the game's own name; a player nobody marked keeps the game's name. The hook
 * is woven on 26.1 only, so a 26.2 game shows the game's names alone.
 */
class StandinTabListTest {
    @TempDir
    Path game;

    @ParameterizedTest(name = "game {0}: badged {1}")
    @CsvSource({"26.1.2, true", "26.2, false"})
    void theLocalPlayerIsBadgedInTheListWhereTheHookIsWoven(String version, boolean badged) throws Exception {
        Files.createDirectories(game.resolve("mods"));
        Files.copy(TestConfig.modJar(), game.resolve("mods").resolve("ostrel-mod.jar"));
        GameControl g = StandinLoader.launch(LaunchOptions.forTest(game).withGameVersion(version));
        try {
            assertEquals(badged, g.wovenHooks().contains("PlayerTabOverlayMixin"));
            g.joinWorld("list");
            @SuppressWarnings("unchecked")
            List<String> names = (List<String>) g.callStatic("dev.ostrel.standin.game.StandinTabListProbe",
                    "namesWithStranger");
            assertEquals(2, names.size(), names.toString());
            String local = names.get(0);
            assertEquals(badged, local.startsWith(OstrelUsers.BADGE), local);
            assertTrue(local.length() > OstrelUsers.BADGE.length(), "the game's name stays after the badge: " + local);
            assertEquals("Stranger", names.get(1), "no badge for a player nobody marked");
            assertEquals(List.of(), g.log().stream().filter(l -> l.contains("PlayerTabOverlayMixin")).toList(),
                    "the injection ran without switching itself off");
        } finally {
            g.shutdown();
        }
    }
}
