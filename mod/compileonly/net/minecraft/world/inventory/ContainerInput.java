package net.minecraft.world.inventory;

public enum ContainerInput {
    PICKUP, QUICK_MOVE;
}
