package net.minecraft.world.level.block.state;

import net.minecraft.core.BlockPos;
import net.minecraft.world.level.BlockGetter;
import net.minecraft.world.phys.shapes.VoxelShape;

public class BlockState {
    private BlockState() {}

    public boolean isAir() {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean isSolidRender() {
        throw new UnsupportedOperationException("compile-only");
    }

    public VoxelShape getCollisionShape(BlockGetter level, BlockPos pos) {
        throw new UnsupportedOperationException("compile-only");
    }
}
