package net.minecraft.client.gui;

import dev.ostrel.standin.game.GameInternals;
import dev.ostrel.standin.game.StandinClient;
import net.minecraft.client.gui.components.ChatComponent;
import net.minecraft.network.chat.Component;

/** The HUD half of a split GUI (as in 26.2): its chat and the action-bar message above the hotbar. */
public class Hud {
    private final ChatComponent chat = GameInternals.construct(ChatComponent.class);

    private Hud() {}

    public ChatComponent getChat() {
        return chat;
    }

    public void setOverlayMessage(Component message, boolean animateColor) {
        StandinClient.actionBar(message);
    }
}
