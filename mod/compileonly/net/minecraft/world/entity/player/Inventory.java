package net.minecraft.world.entity.player;

import net.minecraft.world.Container;

public class Inventory implements Container {
    Inventory() {}
}
