package net.minecraft.client.gui.components;

import net.minecraft.client.multiplayer.PlayerInfo;
import net.minecraft.network.chat.Component;

public class PlayerTabOverlay {
    private PlayerTabOverlay() {}

    public Component getNameForDisplay(PlayerInfo info) {
        throw new UnsupportedOperationException("compile-only");
    }
}
