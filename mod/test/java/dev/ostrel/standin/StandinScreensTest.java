package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.testing.StandinGames;
import java.nio.file.Path;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The mod's screens in the loaded game: each is set as the client's own screen, drawn by the game every
 * frame, and takes the pointer and keys the game hands it.
 */
class StandinScreensTest {
    private static final String PROBE = "dev.ostrel.standin.game.StandinScreenProbe";
    private static final String HOST = "dev.ostrel.client.fabric.HostScreen";
    private static final int ESCAPE = 256;

    @TempDir
    Path game;

    private GameControl launch() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        g.joinWorld("screens");
        g.tick(1);
        return g;
    }

    /** The first op of the frame that starts with the prefix, or null. */
    private static String find(List<String> frame, String prefix) {
        return frame.stream().filter(op -> op.startsWith(prefix)).findFirst().orElse(null);
    }

    /** x and y of a blit op "blit id x,y wxh". */
    private static int[] at(String op) {
        String[] xy = op.split(" ")[2].split(",");
        return new int[] {Integer.parseInt(xy[0]), Integer.parseInt(xy[1])};
    }

    private static int[] size(String op) {
        String[] wh = op.split(" ")[3].split("x");
        return new int[] {Integer.parseInt(wh[0]), Integer.parseInt(wh[1])};
    }

    /** A screen, how it is opened, its kind, and the kind Escape leads to (null: back to the game). */
    record Case(String name, String opener, String kind, String afterEscape) {}

    @Test
    void theModsScreensAreTheClientsScreenDrawnEachFrameAndEscapeLeavesThem() throws Exception {
        List<Case> cases = List.of(
                new Case("main screen", "openMain", "ostrel.main", null),
                new Case("wardrobe", "openWardrobe", "ostrel.main", null),
                new Case("HUD editor", "openHudEditor", "ostrel.hud_editor", "ostrel.main"));
        GameControl g = launch();
        for (Case c : cases) {
            g.callStatic(PROBE, c.opener());
            assertEquals(c.kind(), g.screen(), c.name() + " shows through the screen port");
            assertEquals(HOST, g.callStatic(PROBE, "gameScreenClass"), c.name() + " is the client's own screen");
            g.tick(1);
            String layer = find(g.guiFrame(), "blit ");
            assertNotNull(layer, c.name() + " is drawn by the game's frame: " + g.guiFrame());
            g.key(ESCAPE, false, false);
            assertEquals(c.afterEscape(), g.screen(), c.name() + ": Escape");
            if (c.afterEscape() != null) {
                g.key(ESCAPE, false, false);
            }
            assertNull(g.callStatic(PROBE, "gameScreenClass"), c.name() + ": the client shows no screen after");
        }
    }

    @Test
    void theMenuKeyClosesTheMainScreenTheClientShows() throws Exception {
        GameControl g = launch();
        g.callStatic(PROBE, "openWardrobe");
        g.tick(1);
        assertEquals("ostrel.main", g.screen());
        g.callStatic("dev.ostrel.client.ui.GameMainScreen", "menuKey");
        assertNull(g.screen(), "the menu key closes the main screen the client shows");
        assertNull(g.callStatic(PROBE, "gameScreenClass"));
    }

    @Test
    void theEmoteWheelOpensAsAGameScreenAndEscapeClosesIt() throws Exception {
        GameControl g = launch();
        g.callStatic(PROBE, "openEmoteWheel");
        assertEquals("ostrel.emote_wheel", g.screen());
        assertEquals(HOST, g.callStatic(PROBE, "gameScreenClass"));
        g.tick(1);
        g.key(ESCAPE, false, false);
        g.tick(1);
        assertNull(g.screen(), "the wheel closed on Escape and the next frame took it down");
        assertNull(g.callStatic(PROBE, "gameScreenClass"));
    }

    @Test
    void theHudEditorMovesAWidgetOfTheHudElementRegistryByDrag() throws Exception {
        GameControl g = launch();
        String before = find(g.guiFrame(), "blit brunde:slate/hud/fps ");
        assertNotNull(before, "the FPS widget draws through the HUD element: " + g.guiFrame());
        int[] from = at(before);
        int[] wh = size(before);
        g.callStatic(PROBE, "openHudEditor");
        assertEquals(HOST, g.callStatic(PROBE, "gameScreenClass"), "the editor is the client's own screen");
        g.tick(1);
        double x = from[0] + wh[0] / 2.0, y = from[1] + wh[1] / 2.0;
        g.mouseDown(x, y);
        for (int step = 1; step <= 10; step++) {
            g.mouseDrag(x + step * 30, y + step * 20, false);
            g.tick(1);
        }
        g.mouseUp(x + 300, y + 200);
        g.key(ESCAPE, false, false);
        g.key(ESCAPE, false, false);
        assertNull(g.screen(), "the editor and the main screen behind it closed");
        g.tick(1);
        String after = find(g.guiFrame(), "blit brunde:slate/hud/fps ");
        assertNotNull(after, "the FPS widget still draws: " + g.guiFrame());
        int[] to = at(after);
        assertNotEquals(from[0], to[0], "the widget moved right: " + before + " -> " + after);
        assertTrue(to[0] - from[0] >= 100 && to[1] - from[1] >= 60,
                "the widget moved right and down with the drag: " + before + " -> " + after);
    }
}
