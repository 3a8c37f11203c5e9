package dev.ostrel.client.cosmetics.data;

import dev.ostrel.client.platform.BlockShapes;

/**
 * The ground under a walking companion in one level: from the block row at y plus the step height down
 * through the 8 rows below it, the first block with a collision shape gives its top; an unloaded chunk or
 * no such block gives none.
 */
public final class LevelGroundSampler implements CompanionBrain.GroundSampler {
    public static final int ROWS_BELOW = 8;

    private final BlockShapes shapes;

    public LevelGroundSampler(BlockShapes shapes) {
        this.shapes = shapes;
    }

    @Override
    public double surfaceUnder(double x, double y, double z, double step) {
        int bx = (int) Math.floor(x), bz = (int) Math.floor(z);
        if (!Double.isFinite(y) || !shapes.chunkLoaded(bx, bz)) {
            return Double.NEGATIVE_INFINITY;
        }
        int top = (int) Math.floor(y + Math.max(0, step));
        for (int row = top; row >= top - ROWS_BELOW; row--) {
            double t = shapes.collisionTop(bx, row, bz);
            if (!Double.isNaN(t)) {
                return row + t;
            }
        }
        return Double.NEGATIVE_INFINITY;
    }
}
