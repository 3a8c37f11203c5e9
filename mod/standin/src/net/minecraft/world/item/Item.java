package net.minecraft.world.item;

/** The stand-in's item: its display name and how many one stack holds. */
public class Item {
    final String name;
    final int maxStackSize;

    Item(String name, int maxStackSize) {
        this.name = name;
        this.maxStackSize = maxStackSize;
    }
}
