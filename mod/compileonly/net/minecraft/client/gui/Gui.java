package net.minecraft.client.gui;

import net.minecraft.client.gui.components.ChatComponent;
import net.minecraft.network.chat.Component;

public class Gui {
    public Hud hud;

    private Gui() {}

    public ChatComponent getChat() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void setOverlayMessage(Component message, boolean animateColor) {
        throw new UnsupportedOperationException("compile-only");
    }
}
