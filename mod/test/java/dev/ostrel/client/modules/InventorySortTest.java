package dev.ostrel.client.modules;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.hook.ContainerScreenHook;
import dev.ostrel.client.platform.ContainerPort;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.testing.GameFixture;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The tidy sends its planned clicks through a container that follows the game's pick-up-and-place rule. */
class InventorySortTest {
    @TempDir
    Path dir;
    GameFixture game;
    final Object chest = new Object();
    final Object inventory = new Object();
    Container open;

    /** A chest of 5 slots (menu 0..4) above the player's main inventory (menu 5..31, container slots 9..35). */
    final class Container implements ContainerPort.Menu {
        final ContainerPort.Item[] items = new ContainerPort.Item[32];
        ContainerPort.Item carried;
        String kind = "storage";
        int id = 7;
        int hovered = -1;
        final List<Integer> clicks = new ArrayList<>();

        @Override public String kind() { return kind; }
        @Override public int containerId() { return id; }
        @Override public int hovered() { return hovered; }
        @Override public boolean carrying() { return carried != null; }

        @Override
        public List<ContainerPort.Slot> slots() {
            List<ContainerPort.Slot> out = new ArrayList<>();
            for (int i = 0; i < items.length; i++) {
                boolean player = i >= 5;
                out.add(new ContainerPort.Slot(i, player, player ? i - 5 + 9 : i, player ? inventory : chest, true, items[i]));
            }
            return out;
        }

        @Override
        public void click(int index) {
            clicks.add(index);
            ContainerPort.Item s = items[index];
            if (carried == null) {
                carried = s;
                items[index] = null;
            } else if (s == null) {
                items[index] = carried;
                carried = null;
            } else if (s.id().equals(carried.id())) {
                int moved = Math.min(s.max() - s.count(), carried.count());
                items[index] = with(s, s.count() + moved);
                carried = carried.count() == moved ? null : with(carried, carried.count() - moved);
            } else {
                items[index] = carried;
                carried = s;
            }
        }
    }

    static ContainerPort.Item with(ContainerPort.Item i, int count) {
        return new ContainerPort.Item(i.id(), 0, i.name(), i.descriptionId(), i.block(), i.equippable(), i.tool(),
                i.food(), count, i.max());
    }

    static ContainerPort.Item block(String name, int count) {
        return new ContainerPort.Item("minecraft:" + name, 0, name, "block." + name, true, false, false, false, count, 64);
    }

    static ContainerPort.Item food(String name, int count) {
        return new ContainerPort.Item("minecraft:" + name, 0, name, "item." + name, false, false, false, true, count, 64);
    }

    @BeforeEach
    void setUp() {
        game = new GameFixture(dir);
        FeaturesManager.init(Platform.get(), ModuleCatalogue.create());
        open = new Container();
        game.platform.with("containers", (ContainerPort) () -> Optional.of(open));
        FeaturesConfig.get().setEnabled("inventorysort", true);
    }

    @AfterEach
    void tearDown() {
        InventorySort.onScreenClosed();
        game.close();
    }

    /** Ticks the screen until the plan is sent; returns the clicks of each tick. */
    List<Integer> sendAll() {
        List<Integer> perTick = new ArrayList<>();
        for (int t = 0; t < 100 && InventorySort.running(); t++) {
            int before = open.clicks.size();
            InventorySort.onContainerTick();
            perTick.add(open.clicks.size() - before);
        }
        assertFalse(InventorySort.running());
        return perTick;
    }

    @Test
    void theAreaUnderTheMouseIsMergedAndOrderedAFewClicksATick() {
        open.items[5] = food("apple", 5);
        open.items[6] = block("dirt", 32);
        open.items[8] = block("stone", 10);
        open.items[9] = block("dirt", 40);
        open.items[0] = food("bread", 3);
        open.items[2] = block("sand", 1);
        open.hovered = 7;
        assertTrue(InventorySort.trigger());
        List<Integer> perTick = sendAll();
        assertTrue(perTick.stream().allMatch(n -> n <= 6), perTick.toString());
        assertNull(open.carried, "nothing is left in hand");
        assertEquals(block("dirt", 64), open.items[5]);
        assertEquals(block("dirt", 8), open.items[6], "merged stacks keep the larger first");
        assertEquals(block("stone", 10), open.items[7]);
        assertEquals(food("apple", 5), open.items[8]);
        assertNull(open.items[9]);
        assertEquals(food("bread", 3), open.items[0], "the chest is not touched when the inventory is sorted");
        assertTrue(open.clicks.stream().allMatch(i -> i >= 5), open.clicks.toString());

        open.clicks.clear();
        assertTrue(InventorySort.trigger());
        assertFalse(InventorySort.running(), "a sorted inventory sends no clicks");
        assertEquals(List.of(), open.clicks);

        open.hovered = 0;
        assertTrue(InventorySort.trigger());
        sendAll();
        assertEquals(block("sand", 1), open.items[0], "hovering the chest sorts the chest");
        assertEquals(food("bread", 3), open.items[1]);
    }

    @Test
    void lockedSlotsStayAndRefuseShiftClicksAndOtherScreensAreLeftAlone() {
        open.items[5] = food("apple", 5);
        open.items[6] = block("dirt", 32);
        open.hovered = 5;
        assertFalse(InventorySort.onClick(5, 0, false), "a plain left click is the game's");
        assertFalse(InventorySort.onClick(5, 1, true), "Alt + right click is the game's");
        assertEquals("", FeaturesConfig.get().optionRaw("inventorysort", "lockedSlots", ""));
        assertTrue(InventorySort.onClick(5, 0, true), "Alt + left click locks the slot");
        assertEquals("9", FeaturesConfig.get().optionRaw("inventorysort", "lockedSlots", ""));
        assertTrue(InventorySort.blocksQuickMove(5));
        assertFalse(InventorySort.blocksQuickMove(6));
        assertFalse(InventorySort.onClick(0, 0, true), "chest slots cannot be locked");
        InventorySort.trigger();
        sendAll();
        assertEquals(food("apple", 5), open.items[5], "the locked slot keeps its stack");
        assertEquals(block("dirt", 32), open.items[6]);

        InventorySort.onClick(5, 0, true);
        assertEquals("", FeaturesConfig.get().optionRaw("inventorysort", "lockedSlots", ""));
        assertTrue(InventorySort.trigger());
        InventorySort.onManualSlotClick();
        assertFalse(InventorySort.running(), "a click by hand stops the sort at once");
        open.clicks.clear();
        InventorySort.onContainerTick();
        assertEquals(List.of(), open.clicks);

        for (String kind : List.of("creative", "other")) {
            open.kind = kind;
            assertFalse(InventorySort.trigger(), kind);
            assertFalse(InventorySort.running(), kind);
        }
        open.kind = "inventory";
        FeaturesConfig.get().setEnabled("inventorysort", false);
        assertFalse(InventorySort.trigger(), "off, the key does nothing");
    }

    @Test
    void aSlotClickOnTheScreenStopsTheSortBeforeTheNextTickButTheSortsOwnClicksDoNot() {
        open.items[5] = food("apple", 5);
        open.items[6] = block("dirt", 32);
        open.items[7] = block("stone", 3);
        open.hovered = 5;
        // The sort's clicks reach the screen's slot click, as the game's container click may route them.
        List<Boolean> routed = new ArrayList<>();
        game.platform.with("containers", (ContainerPort) () -> Optional.of(new ContainerPort.Menu() {
            @Override public String kind() { return open.kind(); }
            @Override public int containerId() { return open.containerId(); }
            @Override public List<ContainerPort.Slot> slots() { return open.slots(); }
            @Override public int hovered() { return open.hovered(); }
            @Override public boolean carrying() { return open.carrying(); }

            @Override
            public void click(int index) {
                routed.add(ContainerScreenHook.slotClicked(index, false));
                open.click(index);
            }
        }));
        assertTrue(InventorySort.trigger());
        sendAll();
        assertTrue(!routed.isEmpty() && !routed.contains(true), routed.toString());
        assertEquals(block("dirt", 32), open.items[5], "the sort ran to its end");

        open.items[5] = food("apple", 5);
        open.items[7] = block("dirt", 32);
        open.items[6] = block("stone", 3);
        assertTrue(InventorySort.trigger());
        assertTrue(InventorySort.running());
        open.clicks.clear();
        assertFalse(ContainerScreenHook.slotClicked(9, false), "a slot click by hand goes on to the game");
        assertFalse(InventorySort.running(), "and stops the sort");
        InventorySort.onContainerTick();
        assertEquals(List.of(), open.clicks, "the next tick sends nothing");

        open.items[8] = food("bread", 1);
        InventorySort.onClick(8, 0, true);
        assertTrue(InventorySort.trigger());
        assertTrue(InventorySort.running());
        assertTrue(ContainerScreenHook.slotClicked(8, true), "a shift-click on a locked slot is dropped");
        assertTrue(InventorySort.running(), "a dropped click stops nothing");
    }
}
