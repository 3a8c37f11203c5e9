package net.minecraft.world.item;

import net.minecraft.core.component.DataComponentType;
import net.minecraft.network.chat.Component;

public final class ItemStack {
    private ItemStack() {}

    public static boolean isSameItemSameComponents(ItemStack a, ItemStack b) {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean isEmpty() {
        throw new UnsupportedOperationException("compile-only");
    }

    public Item getItem() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int getCount() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int getMaxStackSize() {
        throw new UnsupportedOperationException("compile-only");
    }

    public Component getHoverName() {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean has(DataComponentType<?> type) {
        throw new UnsupportedOperationException("compile-only");
    }
}
