package net.minecraft.world.phys;

import net.minecraft.core.BlockPos;

/** The stand-in's block hit: the block the crosshair is on, or a miss that still names a position. */
public class BlockHitResult extends HitResult {
    private final BlockPos pos;

    private BlockHitResult(BlockPos pos, boolean miss) {
        super(miss ? Type.MISS : Type.BLOCK);
        this.pos = pos;
    }

    public BlockPos getBlockPos() {
        return pos;
    }
}
