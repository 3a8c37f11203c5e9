package dev.ostrel.client.modules;

import java.util.ArrayList;
import java.util.BitSet;
import java.util.List;
import java.util.Locale;
import java.util.Optional;

/**
 * Plans an inventory tidy as the left-clicks a player would make: merge partial stacks, order them, and
 * place them, all checked in a simulation of the game's pick-up-and-place rule before anything is sent.
 */
public final class TidyPlanner {
    private TidyPlanner() {}

    /** A stack: item and components identify it; name, description id and rank order it. */
    public record Stack(String item, int componentsHash, String name, String descriptionId, int rank, int count,
                        int max) {
        public boolean sameItem(Stack o) {
            return o != null && item.equals(o.item) && componentsHash == o.componentsHash;
        }

        Stack withCount(int c) {
            return new Stack(item, componentsHash, name, descriptionId, rank, c, max);
        }
    }

    /** Sort rank: blocks, equippable items, tools and weapons, food, the rest. */
    public static int rank(boolean block, boolean equippable, boolean tool, boolean food) {
        return block ? 0 : equippable ? 1 : tool ? 2 : food ? 3 : 4;
    }

    /** The pick-up-and-place simulation over the area positions. */
    static final class Sim {
        final Stack[] slots;
        Stack carried;
        final int[] clicks;
        int n;
        boolean overflow;

        Sim(List<Stack> area) {
            slots = area.toArray(new Stack[0]);
            clicks = new int[6 * slots.length + 8];
        }

        void click(int i) {
            if (n == clicks.length) {
                overflow = true;
                return;
            }
            clicks[n++] = i;
            Stack s = slots[i];
            if (carried == null) {
                carried = s;
                slots[i] = null;
            } else if (s == null) {
                slots[i] = carried;
                carried = null;
            } else if (s.sameItem(carried)) {
                int max = Math.max(1, s.max());
                int move = Math.min(max - s.count(), carried.count());
                if (move > 0) {
                    slots[i] = s.withCount(s.count() + move);
                    int left = carried.count() - move;
                    carried = left == 0 ? null : carried.withCount(left);
                }
            } else {
                slots[i] = carried;
                carried = s;
            }
        }

        boolean full(int i) {
            return slots[i] != null && slots[i].count() >= Math.max(1, slots[i].max());
        }
    }

    static int compare(Stack a, Stack b) {
        int c = Integer.compare(a.rank(), b.rank());
        if (c == 0) {
            c = a.name().toLowerCase(Locale.ROOT).compareTo(b.name().toLowerCase(Locale.ROOT));
        }
        if (c == 0) {
            c = a.descriptionId().compareTo(b.descriptionId());
        }
        if (c == 0) {
            c = Integer.compare(a.item().hashCode() * 31 + a.componentsHash(),
                    b.item().hashCode() * 31 + b.componentsHash());
        }
        if (c == 0) {
            c = Integer.compare(b.count(), a.count());
        }
        return c;
    }

    /**
     * The clicks (area positions) that sort the area, empty when it is already sorted, or nothing when the
     * simulation cannot reach the sorted layout.
     */
    public static Optional<int[]> plan(List<Stack> area) {
        Sim sim = new Sim(area);
        int n = sim.slots.length;
        for (int i = 0; i < n; i++) {
            for (int j = n - 1; j > i && sim.slots[i] != null && !sim.full(i); j--) {
                if (sim.slots[i].sameItem(sim.slots[j])) {
                    sim.click(j);
                    sim.click(i);
                    if (sim.carried != null) {
                        sim.click(j);
                    }
                }
            }
        }
        List<Stack> sorted = new ArrayList<>();
        for (Stack s : sim.slots) {
            if (s == null) {
                continue;
            }
            int k = sorted.size();
            while (k > 0 && compare(sorted.get(k - 1), s) > 0) {
                k--;
            }
            sorted.add(k, s);
        }
        for (int k = 0; k < sorted.size(); k++) {
            Stack want = sorted.get(k);
            Stack at = sim.slots[k];
            if (at != null && at.sameItem(want) && at.count() == want.count()) {
                continue;
            }
            int p = -1;
            for (int q = k + 1; q < n; q++) {
                Stack s = sim.slots[q];
                if (s != null && s.sameItem(want) && s.count() == want.count()) {
                    p = q;
                    break;
                }
            }
            if (p < 0) {
                return Optional.empty();
            }
            if (at == null) {
                sim.click(p);
                sim.click(k);
            } else if (at.sameItem(want)) {
                if (at.count() > want.count()) {
                    return Optional.empty();
                }
                sim.click(p);
                sim.click(k);
                sim.click(p);
            } else {
                sim.click(k);
                sim.click(p);
                sim.click(k);
            }
        }
        if (sim.overflow || sim.carried != null) {
            return Optional.empty();
        }
        int[] out = new int[sim.n];
        System.arraycopy(sim.clicks, 0, out, 0, sim.n);
        return Optional.of(out);
    }

    /** The stored lock list: container slots 9..35; empty parts, words and other numbers are ignored. */
    public static BitSet parseLocks(String text) {
        BitSet locks = new BitSet(36);
        if (text == null) {
            return locks;
        }
        for (String part : text.split(",")) {
            try {
                int v = Integer.parseInt(part.trim());
                if (v >= 9 && v <= 35) {
                    locks.set(v);
                }
            } catch (NumberFormatException ignored) {
                // not a slot number
            }
        }
        return locks;
    }

    /** The lock list as stored: ascending, comma-separated, no spaces. */
    public static String storeLocks(BitSet locks) {
        StringBuilder b = new StringBuilder();
        locks.stream().filter(i -> i >= 9 && i <= 35).forEach(i -> b.append(b.length() > 0 ? "," : "").append(i));
        return b.toString();
    }

    /** A menu slot as the area rule sees it. */
    public record MenuSlot(int index, boolean playerInventory, int containerSlot, Object container, boolean active) {}

    /**
     * The area to sort from the hovered slot: the unlocked main inventory slots when it is the player's
     * (all 27 must be in the menu), or every slot of the hovered storage container.
     */
    public static List<Integer> area(List<MenuSlot> menu, MenuSlot hovered, BitSet locks, boolean storageMenu) {
        List<Integer> out = new ArrayList<>();
        if (hovered == null) {
            return out;
        }
        if (hovered.playerInventory()) {
            int present = 0;
            for (MenuSlot s : menu) {
                if (s.playerInventory() && s.containerSlot() >= 9 && s.containerSlot() <= 35) {
                    present++;
                    if (s.active() && !locks.get(s.containerSlot())) {
                        out.add(s.index());
                    }
                }
            }
            if (present < 27) {
                out.clear();
            }
            return out;
        }
        if (!storageMenu) {
            return out;
        }
        for (MenuSlot s : menu) {
            if (s.active() && !s.playerInventory() && s.container() == hovered.container()) {
                out.add(s.index());
            }
        }
        return out;
    }
}
