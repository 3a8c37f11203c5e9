package net.minecraft.client.gui.screens;

public class TitleScreen extends Screen {
    public TitleScreen() {
        super(null);
        throw new UnsupportedOperationException("compile-only");
    }
}
