package net.minecraft.world.inventory;

import net.minecraft.world.Container;
import net.minecraft.world.item.ItemStack;

/** A menu slot: a place of a container, holding one stack; its menu gives it its index. */
public class Slot {
    public int index;
    public final Container container;
    private final int slot;
    ItemStack stack;
    boolean active = true;

    public Slot(Container container, int slot, int x, int y) {
        this.container = container;
        this.slot = slot;
    }

    public ItemStack getItem() {
        return stack;
    }

    public boolean isActive() {
        return active;
    }
}
