package net.minecraft.world.item;

import net.minecraft.core.component.DataComponentType;
import net.minecraft.network.chat.Component;

/**
 * The stand-in's item stack, immutable: an item, a count and its data components (a text standing for
 * them; two stacks merge only when item and components are the same). A count of 0 is the empty stack.
 */
public final class ItemStack {
    private static final ItemStack EMPTY = new ItemStack(null, 0, "");
    private final Item item;
    private final int count;
    private final String components;

    private ItemStack(Item item, int count, String components) {
        this.item = item;
        this.count = count;
        this.components = components;
    }

    /** The same item and components with another count; 0 gives the empty stack. */
    private ItemStack withCount(int n) {
        return n <= 0 ? EMPTY : new ItemStack(item, n, components);
    }

    public static boolean isSameItemSameComponents(ItemStack a, ItemStack b) {
        if (a.isEmpty() || b.isEmpty()) {
            return a.isEmpty() && b.isEmpty();
        }
        return a.item == b.item && a.components.equals(b.components);
    }

    public boolean isEmpty() {
        return item == null || count <= 0;
    }

    public Item getItem() {
        return item;
    }

    public int getCount() {
        return isEmpty() ? 0 : count;
    }

    public int getMaxStackSize() {
        return isEmpty() ? 1 : item.maxStackSize;
    }

    public Component getHoverName() {
        return Component.literal(isEmpty() ? "Air" : item.name);
    }

    /** Whether the stack carries that component kind: its item's, none for the empty stack. */
    public boolean has(DataComponentType<?> type) {
        return !isEmpty() && item.components.contains(type);
    }
}
