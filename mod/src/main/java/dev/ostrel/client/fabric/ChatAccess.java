package dev.ostrel.client.fabric;

import net.minecraft.client.gui.Gui;
import net.minecraft.client.gui.Hud;
import net.minecraft.client.gui.components.ChatComponent;
import net.minecraft.network.chat.Component;

/**
 * Where the game keeps its chat and action bar: 26.2 moved the HUD half of its GUI into a {@code Hud}, held in
 * the GUI's public {@code hud} field ({@code gui.hud.getChat()}, {@code gui.hud.setOverlayMessage}); 26.1 keeps
 * both on the GUI itself. Found once, on the first GUI the port sees, by linking that field: a game that lacks
 * it (a linkage error) or whose GUI holds none takes the GUI's own members. The calls are plain linked calls,
 * so a member the chosen form lacks raises its linkage error at the call, which switches the chat port off.
 */
record ChatAccess(boolean onHud) {

    /** The form {@code gui}'s game has. */
    static ChatAccess find(Gui gui) {
        Hud hud;
        try {
            hud = gui.hud;
        } catch (LinkageError e) {
            // 26.1: the GUI has no hud field (or the game no Hud class).
            hud = null;
        }
        return new ChatAccess(hud != null);
    }

    /** The GUI's chat, or null while it has none (a GUI of the 26.2 form without its Hud yet). */
    ChatComponent chat(Gui gui) {
        if (!onHud) {
            return gui.getChat();
        }
        Hud hud = gui.hud;
        return hud == null ? null : hud.getChat();
    }

    /** Sets the action-bar message; false while the GUI has no Hud to take it. */
    boolean overlayMessage(Gui gui, Component message) {
        if (!onHud) {
            gui.setOverlayMessage(message, false);
            return true;
        }
        Hud hud = gui.hud;
        if (hud == null) {
            return false;
        }
        hud.setOverlayMessage(message, false);
        return true;
    }
}
