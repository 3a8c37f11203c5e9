package net.minecraft.world.level;

/** What block states are read from: the client's level. */
public interface BlockGetter {}
