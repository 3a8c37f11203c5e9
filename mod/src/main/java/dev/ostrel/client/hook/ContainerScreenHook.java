package dev.ostrel.client.hook;

import dev.ostrel.client.modules.InventorySort;

/** Inventory tidy inside container screens. */
public final class ContainerScreenHook {
    private ContainerScreenHook() {}

    public static boolean keyPressed(int key) {
        return InventorySort.onKey(key);
    }

    public static boolean mouseClicked(int slot, int button) {
        return InventorySort.onClick(slot, button);
    }

    public static boolean slotClicked(int slot, boolean quickMove) {
        return quickMove && InventorySort.blocksQuickMove(slot);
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
