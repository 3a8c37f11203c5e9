package net.minecraft.world.inventory;

import java.util.List;
import net.minecraft.world.item.ItemStack;

/** A chest's menu: the chest's slots above the player's inventory. */
class ChestMenu extends AbstractContainerMenu {
    ChestMenu(int containerId, List<Slot> slots, ItemStack empty) {
        super(containerId, slots, empty);
    }
}
