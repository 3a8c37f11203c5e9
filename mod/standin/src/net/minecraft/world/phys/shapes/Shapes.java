package net.minecraft.world.phys.shapes;

/** The stand-in's shared shapes: the full cube every full block's collision shape is. */
public final class Shapes {
    static final VoxelShape FULL = new VoxelShape.Cells(false);

    private Shapes() {}

    public static VoxelShape block() {
        return FULL;
    }
}
