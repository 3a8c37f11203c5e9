package net.minecraft.world;

import net.minecraft.world.item.ItemStack;

/** The stand-in's item container: its number of slots and the stack in each. */
public interface Container {
    int getContainerSize();

    ItemStack getItem(int slot);
}
