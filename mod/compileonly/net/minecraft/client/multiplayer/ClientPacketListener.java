package net.minecraft.client.multiplayer;

import java.util.Collection;

public class ClientPacketListener {
    private ClientPacketListener() {}

    public Collection<PlayerInfo> getOnlinePlayers() {
        throw new UnsupportedOperationException("compile-only");
    }
}
