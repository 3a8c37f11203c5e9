package net.minecraft.client.multiplayer;

import java.util.List;
import java.util.UUID;
import net.minecraft.client.player.AbstractClientPlayer;
import net.minecraft.core.BlockPos;
import net.minecraft.core.Holder;
import net.minecraft.network.chat.Component;
import net.minecraft.resources.ResourceKey;
import net.minecraft.world.entity.Entity;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.level.BlockGetter;
import net.minecraft.world.level.Level;
import net.minecraft.world.level.LightLayer;
import net.minecraft.world.level.biome.Biome;
import net.minecraft.world.level.block.state.BlockState;
import net.minecraft.world.scores.Scoreboard;

public class ClientLevel implements BlockGetter {
    private ClientLevel() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void disconnect(Component reason) {
        throw new UnsupportedOperationException("compile-only");
    }

    public Player getPlayerByUUID(UUID id) {
        throw new UnsupportedOperationException("compile-only");
    }

    public BlockState getBlockState(BlockPos pos) {
        throw new UnsupportedOperationException("compile-only");
    }

    public Scoreboard getScoreboard() {
        throw new UnsupportedOperationException("compile-only");
    }

    public Iterable<Entity> entitiesForRendering() {
        throw new UnsupportedOperationException("compile-only");
    }

    public ResourceKey<Level> dimension() {
        throw new UnsupportedOperationException("compile-only");
    }

    public Holder<Biome> getBiome(BlockPos pos) {
        throw new UnsupportedOperationException("compile-only");
    }

    public int getMinY() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int getMaxY() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int getBrightness(LightLayer layer, BlockPos pos) {
        throw new UnsupportedOperationException("compile-only");
    }
}
