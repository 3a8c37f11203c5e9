package net.minecraft.client.gui.screens.multiplayer;

import net.minecraft.client.gui.screens.Screen;

/** The stand-in's server list screen and the screen it goes back to. */
public class JoinMultiplayerScreen extends Screen {
    private final Screen lastScreen;

    public JoinMultiplayerScreen(Screen lastScreen) {
        super(net.minecraft.network.chat.Component.literal("Play Multiplayer"));
        this.lastScreen = lastScreen;
    }
}
