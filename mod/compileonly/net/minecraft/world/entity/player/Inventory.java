package net.minecraft.world.entity.player;

import net.minecraft.world.Container;
import net.minecraft.world.item.ItemStack;

public class Inventory implements Container {
    Inventory() {}

    @Override
    public int getContainerSize() {
        throw new UnsupportedOperationException("compile-only");
    }

    @Override
    public ItemStack getItem(int slot) {
        throw new UnsupportedOperationException("compile-only");
    }
}
