package dev.ostrel.client.modules;

import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.features.Module;
import dev.ostrel.client.platform.ContainerPort;
import dev.ostrel.client.platform.Platform;
import java.util.ArrayList;
import java.util.BitSet;
import java.util.List;
import java.util.Optional;

/**
 * Inventory tidy: the sort key plans the clicks that sort the area under the mouse (through
 * {@link TidyPlanner}) and sends them a few per tick through the open container; Alt + click locks
 * main-inventory slots, which the sort and shift-clicks leave alone.
 */
public final class InventorySort {
    private InventorySort() {}

    static final String ID = "inventorysort";
    static final String SORT_KEY = "key.ostrel.inventorysort";

    /** A running plan: menu slots to click, the position reached, the area and the container it is for. */
    private record Plan(int[] clicks, List<Integer> area, int containerId) {}

    private static Plan plan;
    private static int position;
    private static String lockText;
    private static BitSet locks = new BitSet(36);
    /** True while the sort's own click is being sent. */
    private static boolean sending;

    private static boolean on() {
        FeaturesManager m = FeaturesManager.get();
        return m != null && m.byId(ID).map(Module::enabled).orElse(false);
    }

    private static Optional<ContainerPort.Menu> handledMenu() {
        return Platform.get().containers().open().filter(m -> m.kind().equals("inventory") || m.kind().equals("storage"));
    }

    static BitSet locks() {
        FeaturesConfig c = FeaturesConfig.get();
        String text = c == null ? "" : c.optionRaw(ID, "lockedSlots", "");
        if (!text.equals(lockText)) {
            lockText = text;
            locks = TidyPlanner.parseLocks(text);
        }
        return locks;
    }

    private static int rate() {
        FeaturesConfig c = FeaturesConfig.get();
        try {
            long r = Math.round(Double.parseDouble(c == null ? "6" : c.optionRaw(ID, "rate", "6")));
            return (int) Math.max(2, Math.min(12, r));
        } catch (NumberFormatException e) {
            return 6;
        }
    }

    /** The sort key from a container screen's key hook; true when it was used up. */
    public static boolean onKey(int key) {
        FeaturesManager m = FeaturesManager.get();
        if (m == null || m.key(SORT_KEY).map(k -> !k.matches(key)).orElse(true)) {
            return false;
        }
        return trigger();
    }

    /** Starts a sort of the area under the mouse, or stops a running one (putting down what is carried). */
    public static boolean trigger() {
        if (!on()) {
            return false;
        }
        Optional<ContainerPort.Menu> open = handledMenu();
        if (open.isEmpty()) {
            return false;
        }
        ContainerPort.Menu menu = open.get();
        if (plan != null) {
            if (plan.containerId() == menu.containerId()) {
                park(menu, plan.area());
            }
            plan = null;
            return true;
        }
        List<TidyPlanner.MenuSlot> slots = new ArrayList<>();
        TidyPlanner.MenuSlot hovered = null;
        for (ContainerPort.Slot s : menu.slots()) {
            TidyPlanner.MenuSlot ms = new TidyPlanner.MenuSlot(s.index(), s.playerInventory(), s.containerSlot(),
                    s.container(), s.active());
            slots.add(ms);
            if (s.index() == menu.hovered()) {
                hovered = ms;
            }
        }
        List<Integer> area = TidyPlanner.area(slots, hovered, locks(), menu.kind().equals("storage"));
        if (area.size() < 2) {
            return true;
        }
        List<TidyPlanner.Stack> stacks = new ArrayList<>();
        for (int index : area) {
            stacks.add(stack(slotAt(menu, index)));
        }
        Optional<int[]> clicks = TidyPlanner.plan(stacks);
        if (clicks.isEmpty() || clicks.get().length == 0) {
            return true;
        }
        int[] menuClicks = new int[clicks.get().length];
        for (int i = 0; i < menuClicks.length; i++) {
            menuClicks[i] = area.get(clicks.get()[i]);
        }
        plan = new Plan(menuClicks, List.copyOf(area), menu.containerId());
        position = 0;
        return true;
    }

    private static ContainerPort.Slot slotAt(ContainerPort.Menu menu, int index) {
        for (ContainerPort.Slot s : menu.slots()) {
            if (s.index() == index) {
                return s;
            }
        }
        return null;
    }

    private static TidyPlanner.Stack stack(ContainerPort.Slot s) {
        ContainerPort.Item it = s == null ? null : s.item();
        if (it == null || it.count() <= 0) {
            return null;
        }
        return new TidyPlanner.Stack(it.id(), it.componentsHash(), it.name(), it.descriptionId(),
                TidyPlanner.rank(it.block(), it.equippable(), it.tool(), it.food()), it.count(), it.max());
    }

    /** Puts down a carried stack: into each area slot that is empty or holds the same item with room. */
    private static void park(ContainerPort.Menu menu, List<Integer> area) {
        for (int index : area) {
            if (!menu.carrying()) {
                return;
            }
            ContainerPort.Slot s = slotAt(menu, index);
            ContainerPort.Item it = s == null ? null : s.item();
            if (it == null || it.count() < Math.max(1, it.max())) {
                send(menu, index);
            }
        }
    }

    /**
     * A mouse click from the hook: Alt + left click (button 0) flips the lock of a main-inventory slot;
     * true when it was used up. Any other click goes on to the game.
     */
    public static boolean onClick(int slot, int button, boolean alt) {
        if (button != 0 || !alt || !on()) {
            return false;
        }
        Optional<ContainerPort.Menu> open = Platform.get().containers().open();
        if (open.isEmpty() || open.get().kind().equals("creative")) {
            return false;
        }
        ContainerPort.Slot s = slotAt(open.get(), slot);
        if (s == null || !s.playerInventory() || s.containerSlot() < 9 || s.containerSlot() > 35) {
            return false;
        }
        BitSet next = (BitSet) locks().clone();
        next.flip(s.containerSlot());
        FeaturesConfig.get().setOption(ID, "lockedSlots", TidyPlanner.storeLocks(next));
        return true;
    }

    /** Whether the menu slot is a locked main-inventory slot. */
    public static boolean isLocked(int slot) {
        if (!on()) {
            return false;
        }
        Optional<ContainerPort.Menu> open = Platform.get().containers().open();
        ContainerPort.Slot s = open.map(m -> slotAt(m, slot)).orElse(null);
        return s != null && s.playerInventory() && s.containerSlot() >= 9 && s.containerSlot() <= 35
                && locks().get(s.containerSlot());
    }

    /** A shift-click on a locked slot is dropped. */
    public static boolean blocksQuickMove(int slot) {
        return isLocked(slot);
    }

    /**
     * Any other slot click by hand stops a running sort at once, so the next tick sends nothing. The
     * sort's own clicks, when the game routes them through the same slot click, do not count.
     */
    public static void onManualSlotClick() {
        if (!sending) {
            plan = null;
        }
    }

    /** Sends one click of the sort's own. */
    private static void send(ContainerPort.Menu menu, int index) {
        sending = true;
        try {
            menu.click(index);
        } finally {
            sending = false;
        }
    }

    /** Each tick of the container screen: the next clicks of the running plan, at most "rate". */
    public static void onContainerTick() {
        Plan p = plan;
        if (p == null) {
            return;
        }
        Optional<ContainerPort.Menu> open = handledMenu();
        if (!on() || open.isEmpty() || open.get().containerId() != p.containerId()
                || !Platform.get().state().hasPlayer()) {
            plan = null;
            return;
        }
        ContainerPort.Menu menu = open.get();
        for (int sent = rate(); sent > 0 && position < p.clicks().length; sent--) {
            send(menu, p.clicks()[position++]);
        }
        if (position >= p.clicks().length) {
            park(menu, p.area());
            plan = null;
        }
    }

    /** Closing the screen stops a running sort. */
    public static void onScreenClosed() {
        plan = null;
    }

    /** Whether a sort is being sent. */
    public static boolean running() {
        return plan != null;
    }

    /** Lock marks are drawn by the game's screen hook, which has the slot positions. */
    public static void renderLockMarks(Object graphics) {}
}
