package net.minecraft.client;

import dev.ostrel.standin.game.StandinClient;

/** The stand-in's keyboard handler: the system clipboard's text. */
public class KeyboardHandler {
    KeyboardHandler() {}

    public String getClipboard() {
        return StandinClient.clipboard();
    }

    public void setClipboard(String text) {
        StandinClient.setClipboard(text);
    }
}
