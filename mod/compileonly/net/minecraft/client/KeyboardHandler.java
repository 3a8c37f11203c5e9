package net.minecraft.client;

public class KeyboardHandler {
    private KeyboardHandler() {}

    public String getClipboard() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void setClipboard(String text) {
        throw new UnsupportedOperationException("compile-only");
    }
}
