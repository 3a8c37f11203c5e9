package net.minecraft.client.multiplayer;

import dev.ostrel.standin.game.StandinClient;
import net.minecraft.network.chat.Component;

/** The stand-in's open level: closing it notes the reason the client gave. */
public class ClientLevel {
    private ClientLevel() {}

    public void disconnect(Component reason) {
        StandinClient.levelClosed(reason.getString());
    }
}
