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

    /**
     * The doors into the main screen: the game's pause screen, once it has built its menu, gets the entry right
     * below "back to game" through the event API's after-init event (the rows below move down 24 GUI pixels);
     * the game draws it and a click on it opens the main screen. The title screen goes through the same event
     * and keeps its menu as it is.
     */
    @Test
    @SuppressWarnings("unchecked")
    void thePauseMenuGetsTheMainScreensEntryThroughTheScreenEventAndAClickOpensTheMainScreen() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        assertEquals("title", g.screen(), "the game starts on its title screen");
        assertEquals("net.minecraft.client.gui.screens.TitleScreen", g.callStatic(PROBE, "gameScreenClass"));
        List<String> title = (List<String>) g.callStatic(PROBE, "widgets");
        assertEquals(4, title.size(), "the title screen keeps the game's own menu: " + title);
        assertTrue(title.stream().noneMatch(w -> w.startsWith("menu.ostrel.open ")), title.toString());

        g.joinWorld("doors");
        g.openScreen("pause");
        assertEquals("pause", g.screen());
        assertEquals("net.minecraft.client.gui.screens.PauseScreen", g.callStatic(PROBE, "gameScreenClass"));
        // The stand-in's window is 1920 x 1080 GUI pixels; the game centres its 204-pixel rows.
        assertEquals(List.of(
                "menu.returnToGame 858,278 204x20",
                "gui.advancements 858,326 98x20",
                "gui.stats 964,326 98x20",
                "menu.options 858,350 98x20",
                "menu.shareToLan 964,350 98x20",
                "menu.returnToMenu 858,374 204x20",
                "menu.ostrel.open 858,302 204x20"), g.callStatic(PROBE, "widgets"));
        g.tick(1);
        assertTrue(g.guiFrame().contains("text 858,302 menu.ostrel.open"),
                "the game draws the entry with its menu: " + g.guiFrame());

        g.mouseDown(900, 310);
        g.mouseUp(900, 310);
        assertEquals("ostrel.main", g.screen(), "the entry opens the main screen");
        assertEquals(HOST, g.callStatic(PROBE, "gameScreenClass"), "as the client's own screen");
        g.key(ESCAPE, false, false);
        assertNull(g.screen());

        g.openScreen("pause");
        assertEquals(1, ((List<String>) g.callStatic(PROBE, "widgets")).stream()
                .filter(w -> w.startsWith("menu.ostrel.open ")).count(), "a pause screen opened again gets one entry");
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

    /** Clicks the middle of the client's widget whose message has that key. */
    @SuppressWarnings("unchecked")
    private static void click(GameControl g, String key) throws Exception {
        List<String> widgets = (List<String>) g.callStatic(PROBE, "widgets");
        String w = widgets.stream().filter(x -> x.startsWith(key + " ")).findFirst()
                .orElseThrow(() -> new AssertionError("no " + key + " among " + widgets));
        String[] xy = w.split(" ")[1].split(",");
        String[] wh = w.split(" ")[2].split("x");
        int x = Integer.parseInt(xy[0]) + Integer.parseInt(wh[0]) / 2;
        int y = Integer.parseInt(xy[1]) + Integer.parseInt(wh[1]) / 2;
        g.mouseDown(x, y);
        g.mouseUp(x, y);
    }

    /** Opened by kind, the game's video and pack screens show the mod's in their place; a mod kind opens nothing. */
    @Test
    void screensOpenedByKindAreTheGamesOwn() throws Exception {
        GameControl g = launch();
        record Kind(String kind, String shows, String afterEscape) {}
        for (Kind k : List.of(new Kind("options.video", "ostrel.video", "pause"),
                new Kind("packs", "ostrel.packs", "pause"), new Kind("ostrel.main", "pause", null))) {
            g.openScreen("pause");
            g.openScreen(k.kind());
            assertEquals(k.shows(), g.screen(), k.kind());
            g.key(ESCAPE, false, false);
            assertEquals(k.afterEscape(), g.screen(), k.kind() + ": Escape");
            g.openScreen(null);
        }
        assertTrue(g.log().stream().anyMatch(l -> l.endsWith("No game screen of kind ostrel.main to open")), "logged");
    }

    /**
     * The game's own video settings and resource-pack screens, opened from its options screen, show the mod's
     * video screen and pack browser in their place, which go back to the options screen; the data-pack screen
     * (the same game class as the resource-pack one, under another title) is left to the game.
     */
    @Test
    void theGamesVideoAndResourcePackScreensShowTheModsOwnAndTheDataPackScreenStays() throws Exception {
        String options = "net.minecraft.client.gui.screens.options.OptionsScreen";
        GameControl g = launch();
        g.openScreen("pause");
        click(g, "menu.options");
        assertEquals(options, g.callStatic(PROBE, "gameScreenClass"), "the pause menu opens the game's options");

        record Door(String button, String kind) {}
        for (Door d : List.of(new Door("options.video", "ostrel.video"),
                new Door("options.resourcepack", "ostrel.packs"))) {
            click(g, d.button());
            assertEquals(d.kind(), g.screen(), d.button() + " shows the mod's screen");
            assertEquals(HOST, g.callStatic(PROBE, "gameScreenClass"), d.button() + ": as the client's own screen");
            g.key(ESCAPE, false, false);
            assertEquals(options, g.callStatic(PROBE, "gameScreenClass"),
                    d.button() + ": Escape goes back to the options");
        }

        g.callStatic(PROBE, "openDataPacks");
        assertEquals("net.minecraft.client.gui.screens.packs.PackSelectionScreen",
                g.callStatic(PROBE, "gameScreenClass"), "the data-pack screen stays the game's");
        assertNotEquals("ostrel.packs", g.screen());
        g.key(ESCAPE, false, false);
        assertEquals(options, g.callStatic(PROBE, "gameScreenClass"),
                "the data-pack screen goes back where it was opened");
    }
}
