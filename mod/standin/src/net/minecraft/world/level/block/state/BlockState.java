package net.minecraft.world.level.block.state;

/**
 * The stand-in's block state: a block id, whether it is air, and whether it renders as a solid full cube
 * (a full block whose collision shape fills its cell).
 */
public class BlockState {
    private final String block;
    private final boolean air;
    private final boolean solid;

    private BlockState() {
        this("minecraft:air", true, false);
    }

    private BlockState(String block, boolean air, boolean solid) {
        this.block = block;
        this.air = air;
        this.solid = solid;
    }

    public boolean isAir() {
        return air;
    }

    public boolean isSolidRender() {
        return solid;
    }
}
