package net.minecraft.client.gui;

import net.minecraft.client.gui.components.ChatComponent;
import net.minecraft.network.chat.Component;

public class Hud {
    private Hud() {}

    public ChatComponent getChat() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void setOverlayMessage(Component message, boolean animateColor) {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean isHidden() {
        throw new UnsupportedOperationException("compile-only");
    }
}
