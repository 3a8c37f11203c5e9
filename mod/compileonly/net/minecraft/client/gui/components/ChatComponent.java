package net.minecraft.client.gui.components;

import net.minecraft.network.chat.Component;

public class ChatComponent {
    private ChatComponent() {}

    public void addClientSystemMessage(Component message) {
        throw new UnsupportedOperationException("compile-only");
    }
}
