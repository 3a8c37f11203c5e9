package net.minecraft.client.gui.screens;

import dev.ostrel.standin.game.StandinClient;
import net.minecraft.client.Minecraft;
import net.minecraft.client.multiplayer.ServerData;
import net.minecraft.client.multiplayer.TransferState;
import net.minecraft.client.multiplayer.resolver.ServerAddress;

/** The stand-in's connecting screen: told apart by its class; starting a connection notes the server. */
public class ConnectScreen extends Screen {
    private ConnectScreen() {
        super(net.minecraft.network.chat.Component.literal("Connecting"));
    }

    public static void startConnecting(Screen parent, Minecraft minecraft, ServerAddress address, ServerData data,
                                       boolean quickPlay, TransferState transferState) {
        StandinClient.connect(parent, address, data);
    }
}
