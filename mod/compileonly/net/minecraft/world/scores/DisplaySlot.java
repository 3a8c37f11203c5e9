package net.minecraft.world.scores;

public enum DisplaySlot {
    SIDEBAR
}
