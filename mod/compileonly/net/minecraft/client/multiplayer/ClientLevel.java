package net.minecraft.client.multiplayer;

import java.util.UUID;
import net.minecraft.network.chat.Component;
import net.minecraft.world.entity.player.Player;

public class ClientLevel {
    private ClientLevel() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void disconnect(Component reason) {
        throw new UnsupportedOperationException("compile-only");
    }

    public Player getPlayerByUUID(UUID id) {
        throw new UnsupportedOperationException("compile-only");
    }
}
