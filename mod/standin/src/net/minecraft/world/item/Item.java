package net.minecraft.world.item;

import java.util.HashSet;
import java.util.Set;
import net.minecraft.core.component.DataComponentType;

/**
 * The stand-in's item: its display name, how many one stack holds, its translation key ("block.minecraft.dirt",
 * "item.minecraft.apple"; empty until a test gives it one) and the data component kinds its stacks carry.
 */
public class Item {
    final String name;
    final int maxStackSize;
    String descriptionId = "";
    final Set<DataComponentType<?>> components = new HashSet<>();

    Item(String name, int maxStackSize) {
        this.name = name;
        this.maxStackSize = maxStackSize;
    }

    public String getDescriptionId() {
        return descriptionId;
    }
}
