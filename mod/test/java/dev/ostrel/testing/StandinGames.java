package dev.ostrel.testing;

import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.standin.loader.LaunchOptions;
import dev.ostrel.standin.loader.StandinLoader;
import java.nio.file.Files;
import java.nio.file.Path;

/** The stand-in game started in a game folder of a test's own, with the built mod as its one mod. */
public final class StandinGames {
    private StandinGames() {}

    public static GameControl launchWithMod(Path game) throws Exception {
        Files.createDirectories(game.resolve("mods"));
        Files.copy(TestConfig.modJar(), game.resolve("mods").resolve("ostrel-mod.jar"));
        return StandinLoader.launch(LaunchOptions.forTest(game));
    }
}
