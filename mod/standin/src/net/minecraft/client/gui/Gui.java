package net.minecraft.client.gui;

import dev.ostrel.standin.game.GameInternals;
import dev.ostrel.standin.game.StandinClient;
import net.minecraft.client.gui.components.ChatComponent;
import net.minecraft.network.chat.Component;

/**
 * The stand-in's GUI. Whole (as in 26.1) it holds the chat and the action-bar message itself and no
 * {@link Hud}; split (as in 26.2, {@code GameControl.splitGui}) it hands both to its {@code hud}, and its own
 * members answer as a game without them would, with the linkage error the call would raise there.
 */
public class Gui {
    public Hud hud;
    private final ChatComponent chat = GameInternals.construct(ChatComponent.class);

    private Gui() {}

    public ChatComponent getChat() {
        if (hud != null) {
            throw new NoSuchMethodError("'net.minecraft.client.gui.components.ChatComponent net.minecraft.client.gui.Gui.getChat()'");
        }
        return chat;
    }

    public void setOverlayMessage(Component message, boolean animateColor) {
        if (hud != null) {
            throw new NoSuchMethodError(
                    "'void net.minecraft.client.gui.Gui.setOverlayMessage(net.minecraft.network.chat.Component, boolean)'");
        }
        StandinClient.actionBar(message);
    }
}
