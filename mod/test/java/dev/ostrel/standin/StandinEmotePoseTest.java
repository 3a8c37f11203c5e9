package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;

import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.standin.loader.LaunchOptions;
import dev.ostrel.standin.loader.StandinLoader;
import dev.ostrel.testing.TestConfig;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.UUID;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/**
 * Emote poses on the loaded game's player models, through the Fabric binding: the level extracts each
 * player's render state, the player renderer sets up its skin model and the armour layer its armour model
 * for that state, and the woven hooks pose them. The game's own walk pose swings the right arm to -0.5 and
 * the left arm to 0.5 (x rotation), the head level.
 */
class StandinEmotePoseTest {
    private static final String PROBE = "dev.ostrel.standin.game.StandinEmotePoseProbe";
    private static final String GAME_POSE = "-0.50 0.50 0.00 hidden 0";

    @TempDir
    Path game;

    private static List<String> frame(GameControl g) {
        List<String> lines = new ArrayList<>(List.of(((String) g.callStatic(PROBE, "frame")).split("\n")));
        lines.sort(Comparator.comparing(l -> l.startsWith("Other ")));
        return lines;
    }

    /**
     * The wave raises the right arm to -2.5 and nods the head to 0.7, the rest of the limbs at the clip's
     * rest (0). The armour follows the skin so it stays on the limbs, and no part is hidden: no emote
     * layer draws the player in the model's place. After 26.1 the head is left as the game posed it.
     */
    @ParameterizedTest
    @CsvSource({"26.1.2, -2.50 0.00 0.70 hidden 0, false", "26.2, -2.50 0.00 0.00 hidden 0, true"})
    void theEmotingPlayersModelsTakeTheClipAndTheOthersKeepTheGamesPose(String version, String waved, boolean partly)
            throws Exception {
        Files.createDirectories(game.resolve("mods"));
        Files.copy(TestConfig.modJar(), game.resolve("mods").resolve("ostrel-mod.jar"));
        GameControl g = StandinLoader.launch(LaunchOptions.forTest(game).withGameVersion(version));
        g.joinWorld("emotes");
        g.addPlayer(new UUID(9, 9), "Other", 5, 64, 5, true);
        g.tick(1);
        assertEquals(partly ? 1 : 0, g.log().stream().filter(l -> l.contains("emotes move the player's root, arms and"
                + " legs only")).count(), "the log says once where the head and body are left to the game");
        List<String> before = frame(g);
        assertEquals(2, before.size(), "the local player and the other: " + before);
        String local = before.get(0).substring(0, before.get(0).indexOf(' '));
        assertEquals(List.of(local + " skin " + GAME_POSE + " armour " + GAME_POSE,
                "Other skin " + GAME_POSE + " armour " + GAME_POSE), before, "no emote: every model as the game posed it");

        g.callStatic(PROBE, "waveLocalPlayer");
        for (int frame = 0; frame < 2; frame++) {
            assertEquals(List.of(local + " skin " + waved + " armour " + waved,
                    "Other skin " + GAME_POSE + " armour " + GAME_POSE), frame(g), version + ", frame " + frame);
        }
    }
}
