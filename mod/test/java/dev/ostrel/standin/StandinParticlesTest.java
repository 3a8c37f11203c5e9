package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.testing.StandinGames;
import java.nio.file.Path;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * Cosmetic particles on the loaded game: a code piece's spawns go into the level's particle field and are
 * drawn into the game's submit-node collector in the level frame; a data piece's particles are drawn once
 * the level frame has told the mod where the camera is.
 */
class StandinParticlesTest {
    private static final String PROBE = "dev.ostrel.standin.game.StandinParticleProbe";
    private static final String RENDER = "dev.ostrel.standin.game.StandinPlayerRenderProbe";
    /** Far above what any of these needs on a loaded machine; the loops end as soon as the event is seen. */
    private static final int CEILING = 400;

    @TempDir
    Path game;

    private static List<String> frame(GameControl g) {
        String f = (String) g.callStatic(RENDER, "frame");
        return f.isEmpty() ? List.of() : List.of(f.split("\n"));
    }

    @Test
    void aPiecesSparksAreSpawnedIntoTheLevelAndReachTheCollector() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        assertEquals(false, g.callStatic(PROBE, "hasLevel"), "no world: nothing to spawn into");
        g.joinWorld("sparks");
        g.tick(1);
        assertEquals(true, g.callStatic(PROBE, "hasLevel"));
        g.callStatic(PROBE, "wearSparkler");
        g.tick(1);
        assertTrue((int) g.callStatic(PROBE, "spawned") > 0, "the piece's tick spawned through the guarded path");

        List<String> lines = frame(g);
        List<String> sparks = lines.stream().filter(l -> l.contains("textures/particle/spark_")).toList();
        assertFalse(sparks.isEmpty(), "the spark is drawn in the level frame: " + lines);
        // One camera-facing quad a block and a half over the feet at (0, 64, 0), the camera at (0, 66, 4).
        String[] first = sparks.get(0).split(" ");
        assertEquals("text(brunde:textures/particle/spark_0.png)", first[0], "a young spark's first sprite");
        assertEquals("x4", first[1]);
        assertEquals(-4.0, Double.parseDouble(first[5]), 0.1, "4 blocks in front of the camera");
        assertEquals(-0.5, Double.parseDouble(first[4]), 0.2, "half a block below the camera");

        g.leaveWorld();
        assertEquals(false, g.callStatic(PROBE, "hasLevel"));
        g.joinWorld("sparks");
        assertTrue(frame(g).stream().noneMatch(l -> l.contains("textures/particle/")),
                "what flew before the world was left is gone");
    }

    @Test
    void aDataPiecesParticlesAreDrawnOnceTheFrameHasAPlacedCamera() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        g.joinWorld("embers");
        g.tick(1);
        g.callStatic(PROBE, "wearEmberHat");
        List<String> lines = List.of();
        for (int i = 0; i < CEILING && lines.stream().noneMatch(l -> l.contains("brunde:particles/embers.png")); i++) {
            lines = frame(g);
            g.tick(1);
        }
        assertTrue(lines.stream().anyMatch(l -> l.contains("brunde:particles/embers.png")),
                "the hat's embers are drawn after its geometry: " + lines);
        assertEquals(1, g.callStatic(PROBE, "emberEmitters"), "the steady entry keeps one emitter");
        assertTrue(lines.get(0).contains("cosmetics/" + "probe_ember_hat"), "the hat's own geometry first: " + lines);
    }
}
