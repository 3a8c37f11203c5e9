package net.minecraft.world.inventory;

import net.minecraft.core.NonNullList;
import net.minecraft.world.item.ItemStack;

public abstract class AbstractContainerMenu {
    public final NonNullList<Slot> slots;
    public final int containerId;

    AbstractContainerMenu(int containerId) {
        this.slots = null;
        this.containerId = containerId;
    }

    public ItemStack getCarried() {
        throw new UnsupportedOperationException("compile-only");
    }
}
