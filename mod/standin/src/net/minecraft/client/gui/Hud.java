package net.minecraft.client.gui;

import dev.ostrel.standin.game.GameInternals;
import dev.ostrel.standin.game.StandinClient;
import net.minecraft.client.gui.components.ChatComponent;
import net.minecraft.network.chat.Component;

/**
 * The HUD half of a split GUI (as in 26.2): its chat, the action-bar message above the hotbar and whether the
 * player hid the HUD.
 */
public class Hud {
    private final ChatComponent chat = GameInternals.construct(ChatComponent.class);
    /** Whether the player hid the HUD (F1): the split GUI's own switch, in place of the options' one. */
    private boolean hidden;

    private Hud() {}

    public ChatComponent getChat() {
        return chat;
    }

    public void setOverlayMessage(Component message, boolean animateColor) {
        StandinClient.actionBar(message);
    }

    public boolean isHidden() {
        return hidden;
    }
}
