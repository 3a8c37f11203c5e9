package net.minecraft.client.gui.components;

import dev.ostrel.standin.game.StandinClient;
import net.minecraft.network.chat.Component;

/** The stand-in's chat: each added line is kept with its styles and click commands. */
public class ChatComponent {
    private ChatComponent() {}

    public void addMessage(Component message) {
        StandinClient.chatLine(message);
    }
}
