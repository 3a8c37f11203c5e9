package net.minecraft.world.item;

/** An item that places a block. */
public class BlockItem extends Item {
    BlockItem(String name, int maxStackSize) {
        super(name, maxStackSize);
    }
}
