package net.minecraft.world;

public interface Container {
}
