package net.minecraft.world.inventory;

import dev.ostrel.standin.game.GameInternals;
import java.util.List;
import net.minecraft.core.NonNullList;
import net.minecraft.world.item.ItemStack;

/**
 * The stand-in's container menu: its slots in menu order and the stack the mouse carries. A left-click
 * pick-up follows the game's rule: an empty hand takes the slot's stack; a carried stack goes into an
 * empty slot, tops up a slot of the same item and components as far as it holds (the rest stays carried),
 * or changes places with a different stack.
 */
public abstract class AbstractContainerMenu {
    public final NonNullList<Slot> slots;
    public final int containerId;
    private ItemStack carried;

    AbstractContainerMenu(int containerId, List<Slot> slots, ItemStack empty) {
        this.containerId = containerId;
        this.slots = GameInternals.construct(NonNullList.class, new Class<?>[] {List.class}, slots);
        this.carried = empty;
        for (int i = 0; i < slots.size(); i++) {
            slots.get(i).index = i;
            if (slots.get(i).stack == null) {
                slots.get(i).stack = empty;
            }
        }
    }

    public ItemStack getCarried() {
        return carried;
    }

    private static ItemStack withCount(ItemStack s, int n) {
        return (ItemStack) GameInternals.call(ItemStack.class, s, "withCount", new Class<?>[] {int.class}, n);
    }

    /** A left-click pick-up on menu slot {@code index}, as the game's click handling applies it. */
    private void pickUp(int index) {
        if (index < 0 || index >= slots.size()) {
            return;
        }
        Slot slot = slots.get(index);
        ItemStack in = slot.stack;
        if (carried.isEmpty()) {
            carried = in;
            slot.stack = withCount(in, 0);
        } else if (in.isEmpty()) {
            slot.stack = carried;
            carried = withCount(carried, 0);
        } else if (ItemStack.isSameItemSameComponents(in, carried)) {
            int moved = Math.min(in.getMaxStackSize() - in.getCount(), carried.getCount());
            slot.stack = withCount(in, in.getCount() + moved);
            carried = withCount(carried, carried.getCount() - moved);
        } else {
            slot.stack = carried;
            carried = in;
        }
    }
}
