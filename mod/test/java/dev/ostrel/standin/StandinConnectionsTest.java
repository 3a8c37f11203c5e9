package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;

import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.testing.StandinGames;
import java.nio.file.Path;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The connection port in the loaded game: a connection starts the game's connect screen with the address as
 * the game parses it, a server entry of the "other" kind and the server list over the title screen behind it;
 * a text that is no address, by the port's form or the game's own check, is refused before the connect screen.
 */
class StandinConnectionsTest {
    private static final String PROBE = "dev.ostrel.standin.game.StandinConnectProbe";

    @TempDir
    Path game;

    @Test
    void aServerAddressStartsTheGamesConnectScreenAndANonAddressIsRefused() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        assertEquals(true, g.callStatic(PROBE, "canConnect"));
        assertEquals("not a server address: play example.net", g.callStatic(PROBE, "connectToNoAddress"));
        assertEquals("not a server address: play..example.net:25570", g.callStatic(PROBE, "connectToUnencodableHost"),
                "the game's own check turns down a host its name encoding cannot take");
        assertEquals(List.of(), g.connections(), "a refused address reaches nothing");
        assertEquals(true, g.callStatic(PROBE, "connect"));
        assertEquals(List.of("connect: play.example.net:25570 as Alex's world (other), back to multiplayer over title"),
                g.connections());
        assertEquals(List.of(), g.log().stream().filter(l -> l.contains("server connection port is off")).toList());
    }
}
