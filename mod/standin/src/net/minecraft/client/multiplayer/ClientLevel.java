package net.minecraft.client.multiplayer;

import dev.ostrel.standin.game.StandinClient;
import java.util.ArrayList;
import java.util.List;
import java.util.UUID;
import net.minecraft.client.player.AbstractClientPlayer;
import net.minecraft.network.chat.Component;
import net.minecraft.world.entity.player.Player;

/** The stand-in's open level: the players in it, as the stand-in's world adds them; closing it notes the reason the client gave. */
public class ClientLevel {
    private final List<AbstractClientPlayer> players = new ArrayList<>();

    private ClientLevel() {}

    public void disconnect(Component reason) {
        StandinClient.levelClosed(reason.getString());
    }

    /** The player of the level with that id, or null. */
    public Player getPlayerByUUID(UUID id) {
        for (AbstractClientPlayer p : players) {
            if (p.getUUID().equals(id)) {
                return p;
            }
        }
        return null;
    }
}
