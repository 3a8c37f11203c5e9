package dev.ostrel.client.hook;

import dev.ostrel.client.modules.InventorySort;

/** Inventory tidy inside container screens. */
public final class ContainerScreenHook {
    private ContainerScreenHook() {}

    public static boolean keyPressed(int key) {
        return InventorySort.onKey(key);
    }

    /** A click on the screen: true when Alt + left click flipped a slot's lock (the click is used up). */
    public static boolean mouseClicked(int slot, int button, boolean alt) {
        return InventorySort.onClick(slot, button, alt);
    }

    /**
     * A slot click: true when it is a shift-click on a locked slot (the click is dropped); any other slot
     * click stops a running sort.
     */
    public static boolean slotClicked(int slot, boolean quickMove) {
        if (quickMove && InventorySort.blocksQuickMove(slot)) {
            return true;
        }
        InventorySort.onManualSlotClick();
        return false;
    }

    public static void containerTick() {
        InventorySort.onContainerTick();
    }

    public static void removed() {
        InventorySort.onScreenClosed();
    }

    public static void extractSlots(Object graphics) {
        InventorySort.renderLockMarks(graphics);
    }
}
