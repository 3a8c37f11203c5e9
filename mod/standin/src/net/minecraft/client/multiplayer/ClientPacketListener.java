package net.minecraft.client.multiplayer;

import java.util.ArrayList;
import java.util.Collection;
import java.util.Collections;
import java.util.List;

/** The stand-in's play connection: the tab list the stand-in's world fills, in its order. */
public class ClientPacketListener {
    private final List<PlayerInfo> online = new ArrayList<>();

    private ClientPacketListener() {}

    public Collection<PlayerInfo> getOnlinePlayers() {
        return Collections.unmodifiableList(online);
    }
}
