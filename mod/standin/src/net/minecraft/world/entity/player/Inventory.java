package net.minecraft.world.entity.player;

import net.minecraft.world.Container;

/** The player's own inventory as the container its menu slots belong to. */
public class Inventory implements Container {
    Inventory() {}
}
