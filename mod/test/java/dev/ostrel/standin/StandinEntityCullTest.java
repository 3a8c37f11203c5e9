package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;

import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.testing.StandinGames;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The entity culling on the loaded game: the binding installs the level the culling worker reads, so the
 * switch has its backend, and frames through the woven extraction hide an entity only behind full blocks.
 */
class StandinEntityCullTest {
    @TempDir
    Path game;

    private GameControl launch(String switchText) throws Exception {
        if (switchText != null) {
            Path features = Files.createDirectories(game.resolve("config/ostrel")).resolve("features.json");
            Files.writeString(features, "{\"modules\": {\"perf\": {\"options\": {\"ostrelEntityCull\": \""
                    + switchText + "\"}}}}");
        }
        return StandinGames.launchWithMod(game);
    }

    @Test
    void withTheSwitchOnAnEntityBehindAWallOfFullBlocksIsHiddenAndOneInTheOpenOrGlowingIsShown() throws Exception {
        GameControl g = launch("true");
        try {
            g.tick(1);
            assertEquals(true, g.callStatic("dev.ostrel.client.perf.OstrelEntityCull", "installed"),
                    "the binding installed the worker's level");
            assertEquals(true, g.callStatic("dev.ostrel.client.perf.PerfTweaks", "ostrelEntityCull"),
                    "the switch reads on: its hook and backend are there");
            assertEquals(List.of(), g.log().stream().filter(l -> l.contains("ostrelEntityCull unavailable")
                    || l.contains("entity culling")).toList());
            g.joinWorld("cull");
            assertEquals(List.of("walled hidden", "open shown", "walled glowing shown"),
                    g.callStatic("dev.ostrel.standin.game.StandinCullProbe", "wallFrames"));
        } finally {
            g.shutdown();
        }
    }
}
