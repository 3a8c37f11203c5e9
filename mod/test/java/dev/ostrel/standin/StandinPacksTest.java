package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.testing.StandinGames;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The resource packs in the loaded game, through the binding: the packs screen's model lists what the
 * game's pack repository offers, and a committed selection is set on the repository and reloaded by the
 * client.
 */
class StandinPacksTest {
    private static final String PROBE = "dev.ostrel.standin.game.StandinPackProbe";

    @TempDir
    Path game;

    @Test
    void thePacksScreenListsTheRepositorysPacksAndItsSelectionReachesTheRepository() throws Exception {
        Path packs = Files.createDirectories(game.resolve("resourcepacks"));
        try (OutputStream out = Files.newOutputStream(packs.resolve("Alpha.zip"));
             ZipOutputStream zip = new ZipOutputStream(out)) {
            zip.putNextEntry(new ZipEntry("pack.mcmeta"));
            zip.write("{\"pack\":{}}".getBytes());
            zip.closeEntry();
        }
        Files.write(Files.createDirectories(packs.resolve("Folder Pack")).resolve("pack.png"), new byte[] {1, 2, 3});
        Files.writeString(packs.resolve("notes.txt"), "not a pack");
        GameControl g = StandinGames.launchWithMod(game);
        g.tick(1);
        assertEquals("selected Default | on offer Alpha.zip, Folder Pack", g.callStatic(PROBE, "open"),
                "the game's built-in pack is selected, the folder's zip and folder are on offer, other files not");
        // Each newly selected pack lands on top; the repository keeps them lowest first.
        assertEquals("repository [vanilla, file/Alpha.zip, file/Folder Pack] reloads 1",
                g.callStatic(PROBE, "selectAllAndCommit"));
        assertEquals("[[vanilla, file/Alpha.zip, file/Folder Pack]]", g.callStatic(PROBE, "selections"),
                "one selection set, as the screen committed it");
        assertEquals("3 bytes", g.callStatic(PROBE, "icon"), "a folder pack's root file is read from its folder");
    }

    @Test
    void aCommittedSelectionIsSavedToTheOptionsFileAndSelectedAgainWhenTheGameStartsAgain() throws Exception {
        Path first = game.resolve("first");
        Path packs = Files.createDirectories(first.resolve("resourcepacks"));
        Files.createDirectories(packs.resolve("Alpha"));
        Files.createDirectories(packs.resolve("Beta"));
        GameControl g = StandinGames.launchWithMod(first);
        g.tick(1);
        assertEquals("selected Default | on offer Alpha, Beta", g.callStatic(PROBE, "open"));
        g.callStatic(PROBE, "selectAllAndCommit");
        // The repository's selection as it kept it, the required built-in pack included, lowest first.
        assertTrue(Files.readAllLines(first.resolve("options.txt")).contains(
                "resourcePacks:[\"vanilla\",\"file/Alpha\",\"file/Beta\"]"), "the options file holds the selection");
        g.shutdown();

        // The same folder and options file in a new game: the saved packs are selected from the start.
        Path again = game.resolve("again");
        Files.createDirectories(again.resolve("resourcepacks/Alpha"));
        Files.createDirectories(again.resolve("resourcepacks/Beta"));
        Files.copy(first.resolve("options.txt"), again.resolve("options.txt"));
        GameControl g2 = StandinGames.launchWithMod(again);
        g2.tick(1);
        assertEquals("selected Beta, Alpha, Default | on offer ", g2.callStatic(PROBE, "open"));
    }

    /**
     * Files dropped on the game window while the mod's pack browser shows: the ".zip" packs are copied into
     * the packs folder and switched on in one selection; a zip of the same name already there is kept as it
     * was, and a file of another kind is left where it lies.
     */
    @Test
    void zipsDroppedOnThePackBrowserAreCopiedIntoThePacksFolderAndSwitchedOn() throws Exception {
        Path packs = Files.createDirectories(game.resolve("resourcepacks"));
        Files.writeString(packs.resolve("Kept.zip"), "the copy already installed");
        Path downloads = Files.createDirectories(game.resolve("downloads"));
        for (String name : List.of("Dropped.ZIP", "Kept.zip")) {
            try (ZipOutputStream zip = new ZipOutputStream(Files.newOutputStream(downloads.resolve(name)))) {
                zip.putNextEntry(new ZipEntry("pack.mcmeta"));
                zip.write("{\"pack\":{}}".getBytes());
                zip.closeEntry();
            }
        }
        Files.writeString(downloads.resolve("notes.txt"), "not a pack");
        GameControl g = StandinGames.launchWithMod(game);
        g.tick(1);
        g.openScreen("pause");
        g.openScreen("packs");
        assertEquals("ostrel.packs", g.screen());
        g.dropFiles(List.of(downloads.resolve("Dropped.ZIP"), downloads.resolve("Kept.zip"),
                downloads.resolve("notes.txt"), downloads));
        assertEquals("[vanilla, file/Dropped.ZIP, file/Kept.zip]", g.callStatic(PROBE, "selected"));
        assertEquals("[[vanilla, file/Dropped.ZIP, file/Kept.zip]]", g.callStatic(PROBE, "selections"),
                "both switched on in one selection");
        assertEquals("the copy already installed", Files.readString(packs.resolve("Kept.zip")));
        assertTrue(Files.isRegularFile(packs.resolve("Dropped.ZIP")));
        assertFalse(Files.exists(packs.resolve("notes.txt")), "only packs are taken");
    }
}
