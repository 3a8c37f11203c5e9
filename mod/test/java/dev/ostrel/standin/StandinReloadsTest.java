package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.testing.StandinGames;
import java.nio.file.Path;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The mod's resource reload listener reaches the game through the event API's resource loader under its
 * own id, the only registration the game offers, and runs with each reload without a warning.
 */
class StandinReloadsTest {
    private static final String CLIENT = "dev.ostrel.standin.game.StandinClient";

    @TempDir
    Path game;

    @Test
    void theModsListenerIsRegisteredWithTheResourceLoaderAndRunsOnReload() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        assertFalse(g.canLoad("net.fabricmc.fabric.api.resource.ResourceManagerHelper"),
                "the game offers only the resource loader");
        assertEquals(List.of("brunde:perf-caches"), g.callStatic(CLIENT, "reloadListeners"));
        g.reloadResources();
        g.reloadResources();
        List<String> warnings = g.log().stream().filter(l -> l.contains("WARN") && l.contains("reload listener"))
                .toList();
        assertEquals(List.of(), warnings, "registered and run without a warning");
    }
}
