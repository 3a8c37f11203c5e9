package net.minecraft.world.item;

public enum ItemDisplayContext {
    GUI;
}
