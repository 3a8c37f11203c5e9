package dev.ostrel.client.features.modules;

/** Inventory tidy: sort key, slot locks, sorting progress. */
public final class InventorySort {
    private InventorySort() {}

    public static boolean onKey(int key) {
        return false;
    }

    public static boolean onClick(int slot, int button) {
        return false;
    }

    public static boolean blocksQuickMove(int slot) {
        return false;
    }

    public static void onContainerTick() {}

    public static void onScreenClosed() {}

    public static void renderLockMarks(Object graphics) {}
}
