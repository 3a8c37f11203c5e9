package net.minecraft.world.phys;

import net.minecraft.core.BlockPos;

public class BlockHitResult extends HitResult {
    private BlockHitResult() {}

    public BlockPos getBlockPos() {
        throw new UnsupportedOperationException("compile-only");
    }
}
