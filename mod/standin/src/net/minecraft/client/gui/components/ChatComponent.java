package net.minecraft.client.gui.components;

import dev.ostrel.standin.game.StandinClient;
import net.minecraft.network.chat.Component;

/** The stand-in's chat: each local system line is kept with its styles and click commands. */
public class ChatComponent {
    private ChatComponent() {}

    public void addClientSystemMessage(Component message) {
        StandinClient.chatLine(message);
    }
}
