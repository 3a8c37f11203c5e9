package net.minecraft.world.entity.player;

import net.minecraft.world.Container;
import net.minecraft.world.item.ItemStack;

/**
 * The player's own inventory as the container its menu slots belong to: 41 slots (the 36 of hotbar and
 * rows, then the equipment's), each holding the stack the stand-in's world put there.
 */
public class Inventory implements Container {
    /** The slots' stacks; null stands for the empty stack. */
    private final ItemStack[] items = new ItemStack[41];

    Inventory() {}

    @Override
    public int getContainerSize() {
        return items.length;
    }

    @Override
    public ItemStack getItem(int slot) {
        ItemStack s = slot >= 0 && slot < items.length ? items[slot] : null;
        return s != null ? s : empty();
    }

    /** The empty stack: the stack class's own private constant. */
    private static ItemStack empty() {
        return (ItemStack) dev.ostrel.standin.game.GameInternals.staticField(ItemStack.class, "EMPTY");
    }
}
