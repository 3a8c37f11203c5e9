package net.minecraft.world.inventory;

import net.minecraft.world.Container;
import net.minecraft.world.item.ItemStack;

public class Slot {
    public int index;
    public final Container container;

    public Slot(Container container, int slot, int x, int y) {
        this.container = container;
    }

    public ItemStack getItem() {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean isActive() {
        throw new UnsupportedOperationException("compile-only");
    }
}
