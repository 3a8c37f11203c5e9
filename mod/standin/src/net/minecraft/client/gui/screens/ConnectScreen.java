package net.minecraft.client.gui.screens;

/** The stand-in's connecting screen: told apart by its class, as the game's own is. */
public class ConnectScreen extends Screen {
    private ConnectScreen() {
        super(net.minecraft.network.chat.Component.literal("Connecting"));
    }
}
