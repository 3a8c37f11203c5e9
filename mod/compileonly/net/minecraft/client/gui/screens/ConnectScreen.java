package net.minecraft.client.gui.screens;

public class ConnectScreen extends Screen {
    private ConnectScreen() {
        super(null);
        throw new UnsupportedOperationException("compile-only");
    }
}
