package net.minecraft.world.phys.shapes;

/**
 * The stand-in's collision shape: empty, the full cube ({@link Shapes#block()}, one shared shape as in the
 * game) or a part of the cell (a slab, a stair), told apart by whether it holds anything.
 */
public abstract class VoxelShape {
    /** Whether the shape holds nothing (the stand-in's own reads). */
    final boolean empty;

    private VoxelShape(boolean empty) {
        this.empty = empty;
    }

    /** A shape that is not the shared full cube: empty or a part of the cell. */
    static final class Cells extends VoxelShape {
        Cells(boolean empty) {
            super(empty);
        }
    }
}
