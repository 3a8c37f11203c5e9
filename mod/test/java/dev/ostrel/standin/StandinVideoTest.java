package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;

import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.testing.StandinGames;
import java.nio.file.Path;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The options and the video port in the loaded game, through the binding: the video settings screen reads
 * and sets the game's own option instances, a graphics preset lands on the game's preset option, and the
 * borderless rule of a mode change reaches the window library's window and monitors.
 */
class StandinVideoTest {
    private static final String PROBE = "dev.ostrel.standin.game.StandinVideoProbe";

    @TempDir
    Path game;

    private GameControl launch() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        g.tick(1);
        return g;
    }

    @Test
    void theWindowPortFollowsTheGameWindowBeingMinimisedAndRestored() throws Exception {
        GameControl g = launch();
        assertEquals("false true false", g.callStatic(PROBE, "minimizeAndRestore"));
    }

    @Test
    void theWindowPortFollowsTheGameWindowInAndOutOfFullscreen() throws Exception {
        GameControl g = launch();
        assertEquals("false true false", g.callStatic(PROBE, "toggleFullscreenTwice"));
    }

    @Test
    void theVideoScreenReadsAndSetsTheGamesOptionInstances() throws Exception {
        GameControl g = launch();
        assertEquals("FabricVideo", g.callStatic(PROBE, "videoPortClass"), "the video port is the binding's");
        assertEquals("row true game true -> row false game false", g.callStatic(PROBE, "clickSmoothLighting"),
                "the switch reads the game's ambient occlusion and its click sets it");
        assertEquals("FAST", g.callStatic(PROBE, "cloudsRowAfterGameChange"),
                "a change on the game's option instance shows in the row");
        // A text the game's choice has no constant for, or a whole number option cannot read, leaves it as it was.
        assertEquals("OFF 5 3 3", g.callStatic(PROBE, "writeRows"));
        assertEquals("0", g.callStatic(PROBE, "simulationDistanceRow"),
                "an option without a bound option instance answers as the detached platform does");
        assertEquals("FABULOUS", g.callStatic(PROBE, "applyFabulous"));
    }

    @Test
    void theRenderDistanceAndFrameLimitSlidersReadAndSetTheGamesWholeNumbers() throws Exception {
        GameControl g = launch();
        // A slider's fractional text lands on the game's whole number rounded, as the GUI scale's does.
        assertEquals(String.join("\n",
                "renderDistance 9 9 16 16 16",
                "renderDistance 16 16 7.6 8 8",
                "maxFps 240 240 60 60 60",
                "maxFps 30 30 144.4 144 144"), g.callStatic(PROBE, "wholeNumberRows"));
    }

    @Test
    void borderlessFullscreenReachesTheWindowAndItsBestMonitor() throws Exception {
        GameControl g = launch();
        // The first tick applied the window's auto-iconify rule: off, as exclusive fullscreen is not asked for.
        assertEquals("2240,160 1280x720 on none decorated 1 floating 0 auto_iconify 0", g.callStatic(PROBE, "window"));
        // Exclusive fullscreen off Windows lets the window iconify when it loses focus.
        assertEquals("game true auto_iconify 1", g.callStatic(PROBE, "chooseExclusive"));
        // The player moves the window; then asks for fullscreen: the rule remembers the windowed rectangle
        // on the window, drops the frame and covers the monitor holding most of the window.
        assertEquals("2400,300 1024x600 on none decorated 1 floating 0 auto_iconify 1", g.callStatic(PROBE, "moveWindow"));
        assertEquals("skipped 1920,0 2560x1440 on none decorated 0 floating 0 auto_iconify 0",
                g.callStatic(PROBE, "enterBorderless"));
        assertEquals("kept 2400,300 1024x600 on none decorated 1 floating 0 auto_iconify 0",
                g.callStatic(PROBE, "leaveBorderless"),
                "leaving gives the game its own mode change, back to the remembered rectangle with its frame");
    }

    @Test
    void theDeviceIsTheGamesDeviceAsItsInfoReportsIt() throws Exception {
        GameControl g = launch();
        assertEquals(String.join("\n",
                "none ->  discrete false",
                "NVIDIA GeForce RTX 4070/PCIe/SSE2|DISCRETE|Vulkan -> NVIDIA GeForce RTX 4070 discrete true",
                "Intel(R) UHD Graphics 620|INTEGRATED|OpenGL -> Intel(R) UHD Graphics 620 discrete false"),
                g.callStatic(PROBE, "devices"), "before the render system has a device the port has none");
    }

    @Test
    void theFullscreenRequestAndTheModeChangeAreTheWindowsOwn() throws Exception {
        GameControl g = launch();
        assertEquals("true true -> false false", g.callStatic(PROBE, "clearRequest"),
                "the port reads and clears the window's own request");
        assertEquals("0,0 1920x1080 on 0x100 | 2240,160 1280x720 on none", g.callStatic(PROBE, "rerunMode"),
                "a re-run is the game's own mode change: onto the monitor, then back to the windowed rectangle");
    }
}
