package net.minecraft.client.multiplayer;

import dev.ostrel.standin.game.StandinClient;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import net.minecraft.client.player.AbstractClientPlayer;
import net.minecraft.network.chat.Component;

/** The stand-in's open level: the players in it, as the stand-in's world adds them; closing it notes the reason the client gave. */
public class ClientLevel {
    private final List<AbstractClientPlayer> players = new ArrayList<>();

    private ClientLevel() {}

    public void disconnect(Component reason) {
        StandinClient.levelClosed(reason.getString());
    }

    public List<AbstractClientPlayer> players() {
        return Collections.unmodifiableList(players);
    }
}
