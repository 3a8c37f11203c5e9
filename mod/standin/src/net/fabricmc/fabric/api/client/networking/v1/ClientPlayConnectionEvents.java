package net.fabricmc.fabric.api.client.networking.v1;

import net.fabricmc.fabric.api.event.Event;
import net.fabricmc.fabric.api.networking.v1.PacketSender;
import net.minecraft.client.Minecraft;
import net.minecraft.client.multiplayer.ClientPacketListener;

/** The event API's events, each an event of the stand-in that the game fires. */
public final class ClientPlayConnectionEvents {
    public static final Event<Join> JOIN = dev.ostrel.standin.fabric.StandinEvent.of(Join.class);
    public static final Event<Disconnect> DISCONNECT = dev.ostrel.standin.fabric.StandinEvent.of(Disconnect.class);

    private ClientPlayConnectionEvents() {}

    @FunctionalInterface
    public interface Join {
        void onPlayReady(ClientPacketListener handler, PacketSender sender, Minecraft client);
    }

    @FunctionalInterface
    public interface Disconnect {
        void onPlayDisconnect(ClientPacketListener handler, Minecraft client);
    }
}
