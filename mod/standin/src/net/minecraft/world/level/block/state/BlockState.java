package net.minecraft.world.level.block.state;

import dev.ostrel.standin.game.GameInternals;
import net.minecraft.core.BlockPos;
import net.minecraft.world.level.BlockGetter;
import net.minecraft.world.phys.shapes.Shapes;
import net.minecraft.world.phys.shapes.VoxelShape;

/**
 * The stand-in's block state: a block id, whether it is air, whether it renders as a solid full cube, and its
 * collision shape: the full cube, a part of the cell ("part": a slab) or none ("none": a flower, air). A state
 * made without a shape collides as a full cube when it renders as one and not at all otherwise.
 */
public class BlockState {
    private final String block;
    private final boolean air;
    private final boolean solid;
    private final String collision;

    private BlockState() {
        this("minecraft:air", true, false);
    }

    private BlockState(String block, boolean air, boolean solid) {
        this(block, air, solid, solid ? "full" : "none");
    }

    private BlockState(String block, boolean air, boolean solid, String collision) {
        this.block = block;
        this.air = air;
        this.solid = solid;
        this.collision = collision;
    }

    public boolean isAir() {
        return air;
    }

    public boolean isSolidRender() {
        return solid;
    }

    public VoxelShape getCollisionShape(BlockGetter level, BlockPos pos) {
        if (collision.equals("full")) {
            return Shapes.block();
        }
        try {
            return (VoxelShape) GameInternals.construct(Class.forName("net.minecraft.world.phys.shapes.VoxelShape$Cells"),
                    new Class<?>[] {boolean.class}, collision.equals("none"));
        } catch (ClassNotFoundException e) {
            throw new IllegalStateException(e);
        }
    }
}
