package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.testing.StandinGames;
import java.nio.file.Path;
import java.util.List;
import java.util.UUID;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * Render submission on the loaded game: after the game's entities are drawn, the cosmetics worn by a
 * player of the level and the props of the emote it plays reach the game's submit-node collector, under
 * the game's render types, at the player's place relative to the camera.
 */
class StandinPlayerRenderTest {
    private static final String PROBE = "dev.ostrel.standin.game.StandinPlayerRenderProbe";

    @TempDir
    Path game;

    private static List<String> frame(GameControl g) {
        String f = (String) g.callStatic(PROBE, "frame");
        return f.isEmpty() ? List.of() : List.of(f.split("\n"));
    }

    @Test
    void aCosmeticAndAnEmoteReachTheSubmitNodeCollectorForAPlayerOfTheLevel() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        g.joinWorld("render");
        g.addPlayer(new UUID(9, 9), "Other", 5, 64, 5, true);
        g.tick(1);
        assertEquals(List.of(), frame(g), "nothing worn, no emote: nothing is submitted");

        g.callStatic(PROBE, "wearCube");
        // The head piece's first corner is the model space's origin: 1.5 blocks (scaled by 15/16) over the
        // player's feet at (0, 64, 0), seen from the camera at (0, 66, 4); drawn full bright. The other
        // player wears nothing.
        assertEquals(List.of("text(brunde:textures/probe/cube.png) x4 at 0.00 -0.59 -4.00 light 15728880"), frame(g));

        g.callStatic(PROBE, "playPropEmote");
        List<String> lines = frame(g);
        assertEquals(2, lines.size(), "the piece and the emote's prop: " + lines);
        assertEquals("text(brunde:textures/probe/cube.png) x4 at 0.00 -0.59 -4.00 light 15728880", lines.get(0));
        assertTrue(lines.get(1).startsWith("text(brunde:emotes/props/v2_sample_cube/texture.png) x"),
                "the emote's prop under its texture's render type: " + lines.get(1));

        g.leaveWorld();
        assertEquals(List.of(), frame(g), "no level: no players to draw on");
    }

    @Test
    void aDrawerThatThrowsIsTakenOutAndTheOthersKeepDrawing() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        g.joinWorld("throwing");
        g.tick(1);
        g.callStatic(PROBE, "wearCube");
        g.callStatic(PROBE, "addThrowingDrawer");
        String cube = "text(brunde:textures/probe/cube.png) x4 at 0.00 -0.59 -4.00 light 15728880";
        assertEquals(List.of(cube), frame(g), "the frame goes on past the failing drawer");
        assertEquals(List.of(cube), frame(g));
        assertEquals(1, g.callStatic(PROBE, "throwingCalls"), "the failing drawer ran once, then was taken out");
    }

    @Test
    void geometryWithATextureTheGameRefusesIsLeftOutAndThePieceKeepsDrawing() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        g.joinWorld("textures");
        g.tick(1);
        g.callStatic(PROBE, "wearCube");
        g.callStatic(PROBE, "wearCapeWithABadTexture");
        List<String> expected = List.of(
                "text(brunde:textures/probe/cube.png) x4 at 0.00 -0.59 -4.00 light 15728880",
                "text(brunde:textures/probe/cape.png) x1 at 0.00 -0.59 -4.23 light 15728880");
        assertEquals(expected, frame(g), "the cape's second quad is drawn, its first (no valid id) is not");
        assertEquals(expected, frame(g), "and the pieces stay on in the next frame");
    }
}
