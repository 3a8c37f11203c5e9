package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;

import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.standin.loader.LaunchOptions;
import dev.ostrel.standin.loader.StandinLoader;
import dev.ostrel.testing.TestConfig;
import java.nio.file.Files;
import java.nio.file.Path;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/**
 * Freecam on the loaded game: its key starts it only where the camera's hook is chosen for the game (26.1),
 * as elsewhere the player would stand frozen with the camera still on them.
 */
class StandinFreecamTest {
    @TempDir
    Path game;

    @ParameterizedTest(name = "game {0}: freecam starts {1}")
    @CsvSource({"26.1.2, true", "26.2, false"})
    void theKeyStartsFreecamOnlyWhereTheCameraIsHandedToIt(String version, boolean starts) throws Exception {
        Files.createDirectories(game.resolve("mods"));
        Files.copy(TestConfig.modJar(), game.resolve("mods").resolve("ostrel-mod.jar"));
        Path features = Files.createDirectories(game.resolve("config/ostrel")).resolve("features.json");
        Files.writeString(features, "{\"modules\": {\"freecam\": {\"enabled\": true}}}");
        GameControl g = StandinLoader.launch(LaunchOptions.forTest(game).withGameVersion(version));
        try {
            assertEquals(starts, g.wovenHooks().contains("CameraFreecamMixin"));
            g.joinWorld("freecam");
            g.tick(1);
            g.callStatic("dev.ostrel.client.modules.Freecam", "onKey");
            assertEquals(starts, g.callStatic("dev.ostrel.client.modules.Freecam", "active"));
            g.callStatic("dev.ostrel.client.modules.Freecam", "exit");
        } finally {
            g.shutdown();
        }
    }
}
