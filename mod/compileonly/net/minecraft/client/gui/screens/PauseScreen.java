package net.minecraft.client.gui.screens;

public class PauseScreen extends Screen {
    private PauseScreen() {
        super(null);
        throw new UnsupportedOperationException("compile-only");
    }
}
