package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.BlockShapes;
import dev.ostrel.client.platform.LogPort;
import java.util.List;
import net.minecraft.client.Minecraft;
import net.minecraft.client.multiplayer.ClientLevel;
import net.minecraft.core.BlockPos;
import net.minecraft.world.level.block.state.BlockState;

/**
 * The block shapes of the client's level, read from its block states: air has no collision shape, a block
 * that renders as a solid full cube fills its cell. A block between the two (a slab, a flower, a snow
 * layer) reads as having no shape, as the state's collision shape itself is not read; a cosmetic then
 * stands on the next full block below. Every column of an open level reads as loaded: a column the client
 * has not received holds only air there, so it gives no ground either. Once a member is missing in this
 * game every call answers as the fallback does.
 */
final class FabricBlockShapes implements BlockShapes, PartlyBound {
    private final BlockShapes fallback;
    private final GameCalls calls;

    FabricBlockShapes(BlockShapes fallback, LogPort log) {
        this.fallback = fallback;
        this.calls = new GameCalls("block shapes", log);
    }

    @Override
    public List<String> leftToFallback() {
        return List.of("block shapes: the collision tops of blocks that are not full cubes (read as none)");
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
            BlockState state = level.getBlockState(new BlockPos(x, y, z));
            if (state == null || state.isAir()) {
                return Double.NaN;
            }
            return state.isSolidRender() ? 1.0 : Double.NaN;
        }, () -> fallback.collisionTop(x, y, z));
    }
}
