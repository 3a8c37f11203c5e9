package net.minecraft.core;

public class BlockPos {
    public BlockPos(int x, int y, int z) {
        throw new UnsupportedOperationException("compile-only");
    }

    public int getX() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int getY() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int getZ() {
        throw new UnsupportedOperationException("compile-only");
    }
}
