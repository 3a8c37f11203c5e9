package net.minecraft.world.item;

public class BlockItem extends Item {
    BlockItem() {}
}
