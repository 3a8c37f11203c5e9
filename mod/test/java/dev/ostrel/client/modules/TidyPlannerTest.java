package dev.ostrel.client.modules;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.modules.TidyPlanner.MenuSlot;
import dev.ostrel.client.modules.TidyPlanner.Stack;
import java.util.ArrayList;
import java.util.BitSet;
import java.util.Comparator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Random;
import org.junit.jupiter.api.Test;

class TidyPlannerTest {
    /** Item kinds: id, name, rank, stack size. */
    record Kind(String id, String name, int rank, int max) {
        Stack of(int count) {
            return new Stack(id, 0, name, "item." + id, rank, count, max);
        }
    }

    static final Kind STONE = new Kind("stone", "Stone", 0, 64);
    static final Kind DIRT = new Kind("dirt", "Dirt", 0, 64);
    static final Kind HELMET = new Kind("iron_helmet", "Iron Helmet", 1, 1);
    static final Kind SWORD = new Kind("iron_sword", "Iron Sword", 2, 1);
    static final Kind BREAD = new Kind("bread", "Bread", 3, 64);
    static final Kind PEARL = new Kind("ender_pearl", "Ender Pearl", 4, 16);
    static final List<Kind> KINDS = List.of(STONE, DIRT, HELMET, SWORD, BREAD, PEARL);

    /** The game's left-click rule, written separately from the planner's simulation. */
    static final class Inventory {
        final String[] item;
        final int[] count;
        final int[] max;
        String heldItem;
        int held;
        int heldMax;

        Inventory(Stack[] slots) {
            item = new String[slots.length];
            count = new int[slots.length];
            max = new int[slots.length];
            for (int i = 0; i < slots.length; i++) {
                if (slots[i] != null) {
                    item[i] = slots[i].item();
                    count[i] = slots[i].count();
                    max[i] = slots[i].max();
                }
            }
        }

        void leftClick(int s) {
            if (heldItem == null) {
                heldItem = item[s];
                held = count[s];
                heldMax = max[s];
                item[s] = null;
                count[s] = 0;
            } else if (item[s] == null) {
                item[s] = heldItem;
                count[s] = held;
                max[s] = heldMax;
                heldItem = null;
                held = 0;
            } else if (item[s].equals(heldItem)) {
                int move = Math.min(max[s] - count[s], held);
                count[s] += move;
                held -= move;
                if (held == 0) {
                    heldItem = null;
                }
            } else {
                String i = item[s];
                int c = count[s];
                int m = max[s];
                item[s] = heldItem;
                count[s] = held;
                max[s] = heldMax;
                heldItem = i;
                held = c;
                heldMax = m;
            }
        }

        String at(int s) {
            return item[s] == null ? "-" : item[s] + "x" + count[s];
        }
    }

    /** The expected tidy area: every item merged into as few stacks as fit, ordered, packed to the front. */
    static List<String> expected(List<Stack> area) {
        Map<Kind, Integer> totals = new LinkedHashMap<>();
        for (Stack s : area) {
            if (s != null) {
                Kind k = KINDS.stream().filter(x -> x.id().equals(s.item())).findFirst().orElseThrow();
                totals.merge(k, s.count(), Integer::sum);
            }
        }
        List<Stack> stacks = new ArrayList<>();
        totals.forEach((k, t) -> {
            for (int left = t; left > 0; left -= k.max()) {
                stacks.add(k.of(Math.min(left, k.max())));
            }
        });
        stacks.sort(Comparator.comparingInt(Stack::rank).thenComparing(s -> s.name().toLowerCase())
                .thenComparing(Comparator.comparingInt(Stack::count).reversed()));
        List<String> out = new ArrayList<>();
        for (int i = 0; i < area.size(); i++) {
            out.add(i < stacks.size() ? stacks.get(i).item() + "x" + stacks.get(i).count() : "-");
        }
        return out;
    }

    /** Plans the unlocked slots of a 36-slot inventory and replays the clicks on the independent inventory. */
    static Inventory tidy(Stack[] slots, BitSet locked, List<Integer> clicked) {
        List<Integer> areaSlots = new ArrayList<>();
        List<Stack> area = new ArrayList<>();
        for (int i = 0; i < slots.length; i++) {
            if (!locked.get(i)) {
                areaSlots.add(i);
                area.add(slots[i]);
            }
        }
        int[] plan = TidyPlanner.plan(area).orElseThrow();
        Inventory inv = new Inventory(slots);
        for (int p : plan) {
            clicked.add(areaSlots.get(p));
            inv.leftClick(areaSlots.get(p));
        }
        assertNull(inv.heldItem, "nothing left in hand");
        List<String> got = new ArrayList<>();
        areaSlots.forEach(s -> got.add(inv.at(s)));
        assertEquals(expected(area), got);
        return inv;
    }

    @Test
    void halfStacksMergeAndTheOrderIsBlocksArmourToolsFoodRest() {
        Stack[] slots = new Stack[27];
        slots[0] = PEARL.of(5);
        slots[3] = BREAD.of(10);
        slots[4] = STONE.of(32);
        slots[7] = SWORD.of(1);
        slots[9] = HELMET.of(1);
        slots[12] = PEARL.of(16);
        slots[20] = STONE.of(32);
        slots[26] = DIRT.of(3);
        Inventory inv = tidy(slots, new BitSet(), new ArrayList<>());
        List<String> front = new ArrayList<>();
        for (int i = 0; i < 7; i++) {
            front.add(inv.at(i));
        }
        assertEquals(List.of("dirtx3", "stonex64", "iron_helmetx1", "iron_swordx1", "breadx10", "ender_pearlx16",
                "ender_pearlx5"), front);
    }

    @Test
    void sortedInventorySendsNoClicks() {
        Stack[] slots = new Stack[27];
        slots[0] = STONE.of(64);
        slots[1] = BREAD.of(3);
        assertEquals(0, TidyPlanner.plan(java.util.Arrays.asList(slots)).orElseThrow().length);
        assertEquals(0, TidyPlanner.plan(List.of()).orElseThrow().length);
    }

    @Test
    void randomInventoriesReplayToTheSortedLayoutAndLockedSlotsAreNeverTouched() {
        Random r = new Random(42);
        for (int round = 0; round < 200; round++) {
            Stack[] slots = new Stack[27];
            for (int i = 0; i < slots.length; i++) {
                if (r.nextInt(3) > 0) {
                    Kind k = KINDS.get(r.nextInt(KINDS.size()));
                    slots[i] = k.of(1 + r.nextInt(k.max()));
                }
            }
            BitSet locked = new BitSet();
            for (int i = 0; i < 4; i++) {
                locked.set(r.nextInt(27));
            }
            List<Integer> clicked = new ArrayList<>();
            Inventory inv = tidy(slots, locked, clicked);
            assertTrue(clicked.size() <= 6 * (27 - locked.cardinality()) + 8);
            for (int s = locked.nextSetBit(0); s >= 0; s = locked.nextSetBit(s + 1)) {
                assertFalse(clicked.contains(s), "round " + round + ": locked slot " + s + " clicked");
                String before = slots[s] == null ? "-" : slots[s].item() + "x" + slots[s].count();
                assertEquals(before, inv.at(s));
            }
        }
    }

    @Test
    void lockListsAreReadDefensively() {
        assertEquals("9,12", TidyPlanner.storeLocks(TidyPlanner.parseLocks("9,12,abc,40")));
        assertEquals("", TidyPlanner.storeLocks(TidyPlanner.parseLocks(",,8,36,-1, ")));
        assertEquals("9,35", TidyPlanner.storeLocks(TidyPlanner.parseLocks("35, 9")));
        assertEquals("", TidyPlanner.storeLocks(TidyPlanner.parseLocks(null)));
    }

    @Test
    void theHoveredPartChoosesTheArea() {
        Object chest = new Object();
        Object player = new Object();
        List<MenuSlot> menu = new ArrayList<>();
        for (int i = 0; i < 27; i++) {
            menu.add(new MenuSlot(i, false, i, chest, true));
        }
        for (int i = 0; i < 36; i++) {
            menu.add(new MenuSlot(27 + i, true, i < 27 ? i + 9 : i - 27, player, true));
        }
        BitSet locks = TidyPlanner.parseLocks("9,12");
        List<Integer> inv = TidyPlanner.area(menu, menu.get(40), locks, true);
        assertEquals(25, inv.size());
        assertFalse(inv.contains(27), "locked container slot 9");
        assertTrue(inv.stream().allMatch(i -> i >= 27 && i < 54), "hotbar left out");
        assertEquals(27, TidyPlanner.area(menu, menu.get(3), locks, true).size());
        assertEquals(List.of(), TidyPlanner.area(menu, menu.get(3), locks, false), "not a storage menu");
        assertEquals(List.of(), TidyPlanner.area(menu.subList(0, 50), menu.get(40), locks, true),
                "main inventory incomplete");
        assertEquals(List.of(), TidyPlanner.area(menu, null, locks, true));
    }
}
