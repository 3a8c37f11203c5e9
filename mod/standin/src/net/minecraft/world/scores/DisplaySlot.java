package net.minecraft.world.scores;

/** Where the game shows an objective; the stand-in has the sidebar. */
public enum DisplaySlot {
    SIDEBAR
}
