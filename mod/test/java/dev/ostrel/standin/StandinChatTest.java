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
 * The mod's chat port in the loaded game: its system lines and action-bar messages reach the game's chat and
 * overlay on a whole GUI (26.1) and on one split into a Hud (26.2); a member gone after the form was found
 * switches the port off with one log line.
 */
class StandinChatTest {
    private static final String PROBE = "dev.ostrel.standin.game.StandinChatProbe";
    private static final List<String> SAID = List.of("Pick up where you left: open -> /ostrel open", "[action bar] Saved");

    @TempDir
    Path dir;

    private static long portOffLines(GameControl g) {
        return g.log().stream().filter(l -> l.contains("the chat port is off")).count();
    }

    @Test
    void aSystemLineAndAnActionBarReachTheGameOnEitherShapeOfItsGui() throws Exception {
        for (boolean split : new boolean[] {false, true}) {
            String shape = split ? "split GUI (26.2)" : "whole GUI (26.1)";
            GameControl g = StandinGames.launchWithMod(Files.createDirectories(dir.resolve(split ? "split" : "whole")));
            if (split) {
                g.splitGui();
            }
            g.callStatic(PROBE, "say");
            g.callStatic(PROBE, "say");
            List<String> lines = g.chatLines();
            assertEquals(List.of(SAID.get(0), SAID.get(1), SAID.get(0), SAID.get(1)),
                    lines.stream().filter(SAID::contains).toList(), shape + ": " + lines);
            assertEquals(0, portOffLines(g), shape + ": " + g.log());
            g.shutdown();
        }
    }

    @Test
    void aMemberGoneFromTheFormFoundSwitchesThePortOffWithOneLine() throws Exception {
        GameControl g = StandinGames.launchWithMod(dir);
        g.callStatic(PROBE, "say");
        List<String> before = g.chatLines();
        // The GUI's own chat and action bar go: the form found first (the GUI's) no longer links.
        g.splitGui();
        g.callStatic(PROBE, "say");
        g.callStatic(PROBE, "say");
        assertEquals(before, g.chatLines(), "the fallback took the lines");
        List<String> off = g.log().stream().filter(l -> l.contains("the chat port is off")).toList();
        assertEquals(1, off.size(), g.log().toString());
        assertEquals(true, off.get(0).contains("Gui.getChat()"), off.get(0));
    }
}
