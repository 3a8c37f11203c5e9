package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.testing.StandinGames;
import java.nio.file.Path;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The mod's HUD in the loaded game: a layer of the HUD element registry, drawn into the GUI every frame
 * with the dynamic textures it registered with the game's texture manager.
 */
class StandinHudTest {
    @TempDir
    Path game;

    private GameControl launch() throws Exception {
        return StandinGames.launchWithMod(game);
    }

    private static int indexOf(List<String> frame, String prefix) {
        for (int i = 0; i < frame.size(); i++) {
            if (frame.get(i).startsWith(prefix)) {
                return i;
            }
        }
        return -1;
    }

    @Test
    void theHudWidgetsDrawThroughTheElementRegistryEveryFrameAfterTheGamesElements() throws Exception {
        GameControl g = launch();
        g.joinWorld("hud");
        for (int frame = 0; frame < 3; frame++) {
            g.tick(1);
            List<String> drawn = g.guiFrame();
            int crosshair = indexOf(drawn, "text 960,540 +");
            int fps = indexOf(drawn, "blit brunde:slate/hud/fps ");
            assertTrue(crosshair >= 0, "the game's crosshair element draws: " + drawn);
            assertTrue(fps > crosshair, "the mod's layer draws its widgets after the game's elements: " + drawn);
        }
        for (String op : g.guiFrame()) {
            if (op.startsWith("blit ")) {
                String id = op.split(" ")[1];
                assertTrue(g.textures().containsKey(id),
                        "the texture blitted is a dynamic texture the game's texture manager holds: " + op + " "
                                + g.textures());
            }
        }
        assertEquals(List.of(), g.log().stream().filter(l -> l.contains("the HUD layer ") || l.contains("not replaced"))
                .toList(), "the layer went through without a word");
        assertEquals(1, g.log().stream().filter(l -> l.contains("ports not bound to this game")
                && l.contains("HUD layers: replacing the game's HUD elements")).count(),
                "replacing the game's own elements is named once as not bound: " + g.log());
    }
}
