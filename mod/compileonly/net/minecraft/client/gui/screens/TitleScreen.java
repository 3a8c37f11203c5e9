package net.minecraft.client.gui.screens;

public class TitleScreen extends Screen {
    public TitleScreen() {
        throw new UnsupportedOperationException("compile-only");
    }
}
