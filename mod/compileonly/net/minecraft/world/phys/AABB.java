package net.minecraft.world.phys;

public class AABB {
}
