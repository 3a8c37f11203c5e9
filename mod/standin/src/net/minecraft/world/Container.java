package net.minecraft.world;

/** The stand-in's item container: what a slot belongs to (the slots hold their stacks themselves). */
public interface Container {
}
