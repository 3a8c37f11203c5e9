package net.minecraft.world.level.block.state;

public class BlockState {
    private BlockState() {}

    public boolean isAir() {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean isSolidRender() {
        throw new UnsupportedOperationException("compile-only");
    }
}
