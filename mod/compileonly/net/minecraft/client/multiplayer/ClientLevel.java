package net.minecraft.client.multiplayer;

import java.util.List;
import java.util.UUID;
import net.minecraft.client.player.AbstractClientPlayer;
import net.minecraft.core.BlockPos;
import net.minecraft.network.chat.Component;
import net.minecraft.world.entity.Entity;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.level.BlockGetter;
import net.minecraft.world.level.block.state.BlockState;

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

    public Iterable<Entity> entitiesForRendering() {
        throw new UnsupportedOperationException("compile-only");
    }
}
