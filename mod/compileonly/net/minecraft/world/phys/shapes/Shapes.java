package net.minecraft.world.phys.shapes;

public final class Shapes {
    private Shapes() {}

    public static VoxelShape block() {
        throw new UnsupportedOperationException("compile-only");
    }
}
