package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.testing.StandinGames;
import java.nio.file.Path;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The container port in the loaded game: it reads the client's open container screen, its menu's slots
 * and stacks and the slot under the mouse, and the tidy's clicks reach the game as the screen's own slot
 * clicks, which move the stacks by the game's pick-up rule.
 */
class StandinContainersTest {
    private static final String PROBE = "dev.ostrel.standin.game.StandinContainerProbe";

    @TempDir
    Path game;

    private GameControl launch() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        g.joinWorld("containers");
        g.tick(1);
        return g;
    }

    @Test
    void tidySortsTheOpenChestByItsClicksAndKeepsStacksThatDoNotMergeApart() throws Exception {
        GameControl g = launch();
        assertNull(g.callStatic(PROBE, "kind"), "no container screen is open");
        g.callStatic(PROBE, "openChest");
        assertEquals("storage", g.callStatic(PROBE, "kind"), "a chest's screen is a storage menu");
        int ticks = (Integer) g.callStatic(PROBE, "tidy");
        assertTrue(ticks > 0, "the tidy finished sending its clicks");
        // Blocks before other items; the dirt merged to a full stack and the rest; the named apple and the
        // plain one stay two stacks, as the game would not merge them.
        assertEquals("minecraft:dirt x64, minecraft:dirt x8, minecraft:stone x10, "
                + "minecraft:apple[custom_name=Lunch] x5, minecraft:apple x7 | carried -", g.callStatic(PROBE, "chest"));
        int again = (Integer) g.callStatic(PROBE, "tidy");
        assertEquals("minecraft:dirt x64, minecraft:dirt x8, minecraft:stone x10, "
                + "minecraft:apple[custom_name=Lunch] x5, minecraft:apple x7 | carried -", g.callStatic(PROBE, "chest"),
                "a sorted chest stays as it is (" + again + ")");
        g.callStatic(PROBE, "close");
        assertNull(g.callStatic(PROBE, "kind"), "the port sees no container once the screen is closed");
    }

    @Test
    void eachItemsKeyAndKindAreReadOffItsStackAndTidyOrdersTheChestByKind() throws Exception {
        GameControl g = launch();
        g.callStatic(PROBE, "openChestOfKinds");
        // Slot by slot as the chest holds them: the item's translation key, then the kinds its stack carries.
        assertEquals(List.of(
                "minecraft:stick item.minecraft.stick -",
                "minecraft:golden_apple item.minecraft.golden_apple food",
                "minecraft:iron_pickaxe item.minecraft.iron_pickaxe tool",
                "minecraft:gravel block.minecraft.gravel block",
                "minecraft:iron_helmet item.minecraft.iron_helmet equippable"), g.callStatic(PROBE, "portItems"));
        assertTrue((Integer) g.callStatic(PROBE, "tidy") > 0, "the tidy finished sending its clicks");
        // Blocks, then what is worn, tools, food and the rest: by name alone the golden apple would come
        // right after the gravel, so its place shows the kinds were read.
        assertEquals("minecraft:gravel x9, minecraft:iron_helmet x1, minecraft:iron_pickaxe x1, "
                + "minecraft:golden_apple x2, minecraft:stick x3 | carried -", g.callStatic(PROBE, "chest"));
    }
}
