package net.minecraft.client.gui.screens;

/** The stand-in's title screen, as a screen others return to. */
public class TitleScreen extends Screen {
    public TitleScreen() {
        super(net.minecraft.network.chat.Component.literal("Minecraft"));
    }
}
