package net.minecraft.world.inventory;

public class Slot {
    public int index;
}
