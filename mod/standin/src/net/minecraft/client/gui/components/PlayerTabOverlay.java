package net.minecraft.client.gui.components;

import net.minecraft.client.multiplayer.PlayerInfo;
import net.minecraft.network.chat.Component;

/** The stand-in's player list: an entry's shown name is its profile's name. */
public class PlayerTabOverlay {
    private PlayerTabOverlay() {}

    public Component getNameForDisplay(PlayerInfo info) {
        return Component.literal(info.getProfile().name());
    }
}
