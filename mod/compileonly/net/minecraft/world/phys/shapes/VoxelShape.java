package net.minecraft.world.phys.shapes;

public abstract class VoxelShape {
    private VoxelShape() {}
}
