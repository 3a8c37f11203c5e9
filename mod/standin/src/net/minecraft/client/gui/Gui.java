package net.minecraft.client.gui;

import dev.ostrel.standin.game.GameInternals;
import dev.ostrel.standin.game.StandinClient;
import net.minecraft.client.gui.components.ChatComponent;
import net.minecraft.network.chat.Component;

/** The stand-in's HUD: its chat and the action-bar message above the hotbar. */
public class Gui {
    private final ChatComponent chat = GameInternals.construct(ChatComponent.class);

    private Gui() {}

    public ChatComponent getChat() {
        return chat;
    }

    public void setOverlayMessage(Component message, boolean animateColor) {
        StandinClient.actionBar(message);
    }
}
