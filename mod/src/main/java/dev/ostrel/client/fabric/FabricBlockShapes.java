package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.BlockShapes;
import dev.ostrel.client.platform.LogPort;
import java.util.List;
import net.minecraft.client.Minecraft;
import net.minecraft.client.multiplayer.ClientLevel;
import net.minecraft.core.BlockPos;
import net.minecraft.world.level.block.state.BlockState;
import net.minecraft.world.phys.shapes.Shapes;
import net.minecraft.world.phys.shapes.VoxelShape;

/**
 * The block shapes of the client's level, read from its block states' collision shapes: air and a shape that
 * is empty (a flower, tall grass) give no top, and the game's shared full cube ({@code Shapes.block()}: stone,
 * glass, leaves) the top of its cell. A shape that fills part of the cell (a slab, a snow layer) reads as
 * having none, as its height is not read; a cosmetic then stands on the next full block below. Every column
 * of an open level reads as loaded: a column the client has not received holds only air there, so it gives
 * no ground either. Once a member is missing in this game every call answers as the fallback does; a game
 * without the collision shape's members reads a block that renders as a solid full cube as full and every
 * other as having no shape, with one line.
 */
final class FabricBlockShapes implements BlockShapes, PartlyBound {
    private final BlockShapes fallback;
    private final GameCalls calls;
    private final GameCalls collision;

    FabricBlockShapes(BlockShapes fallback, LogPort log) {
        this.fallback = fallback;
        this.calls = new GameCalls("block shapes", log);
        this.collision = new GameCalls("block shapes' collision shapes", log);
    }

    @Override
    public List<String> leftToFallback() {
        return List.of("block shapes: the collision tops of blocks that fill part of their cell (read as none)");
    }

    private static ClientLevel level() {
        Minecraft client = Minecraft.getInstance();
        return client == null ? null : client.level;
    }

    /** The client's level object itself: the game makes a new one for every world and dimension it opens. */
    @Override
    public Object levelKey() {
        return calls.get(() -> {
            ClientLevel level = level();
            return level == null ? "" : (Object) level;
        }, fallback::levelKey);
    }

    @Override
    public boolean chunkLoaded(int blockX, int blockZ) {
        return calls.get(() -> level() != null, () -> fallback.chunkLoaded(blockX, blockZ));
    }

    @Override
    public double collisionTop(int x, int y, int z) {
        return calls.get(() -> {
            ClientLevel level = level();
            if (level == null) {
                return Double.NaN;
            }
            BlockPos pos = new BlockPos(x, y, z);
            BlockState state = level.getBlockState(pos);
            if (state == null || state.isAir()) {
                return Double.NaN;
            }
            return collision.get(() -> {
                VoxelShape shape = state.getCollisionShape(level, pos);
                // The game hands every full-cube block the one shared full shape; an empty shape or one that
                // fills part of the cell is another object.
                return shape == Shapes.block() ? 1.0 : Double.NaN;
            }, () -> state.isSolidRender() ? 1.0 : Double.NaN);
        }, () -> fallback.collisionTop(x, y, z));
    }

    /**
     * Whether the block there renders as a solid full cube (what hides an entity behind it): a full collision
     * cube such as glass or leaves does not. Without a level, no block is.
     */
    boolean solidCube(int x, int y, int z) {
        return calls.get(() -> {
            ClientLevel level = level();
            if (level == null) {
                return Boolean.FALSE;
            }
            BlockState state = level.getBlockState(new BlockPos(x, y, z));
            return state != null && !state.isAir() && state.isSolidRender();
        }, () -> fallback.collisionTop(x, y, z) == 1.0);
    }
}
