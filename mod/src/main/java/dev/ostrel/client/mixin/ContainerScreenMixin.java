package dev.ostrel.client.mixin;

import dev.ostrel.client.features.modules.InventorySort;

/** Inventory tidy inside container screens. */
public final class ContainerScreenMixin {
    private ContainerScreenMixin() {}

    public static boolean ostrel$keyPressed(int key) {
        return InventorySort.onKey(key);
    }

    public static boolean ostrel$mouseClicked(int slot, int button) {
        return InventorySort.onClick(slot, button);
    }

    public static boolean ostrel$slotClicked(int slot, boolean quickMove) {
        return quickMove && InventorySort.blocksQuickMove(slot);
    }

    public static void ostrel$containerTick() {
        InventorySort.onContainerTick();
    }

    public static void ostrel$removed() {
        InventorySort.onScreenClosed();
    }

    public static void ostrel$extractSlots(Object graphics) {
        InventorySort.renderLockMarks(graphics);
    }
}
