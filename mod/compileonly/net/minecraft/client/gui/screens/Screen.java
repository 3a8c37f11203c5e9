package net.minecraft.client.gui.screens;

import net.minecraft.network.chat.Component;

public abstract class Screen {
    public Component getTitle() {
        throw new UnsupportedOperationException("compile-only");
    }
}
