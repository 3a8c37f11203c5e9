package net.minecraft.client.gui;

public class Font {
    private Font() {}

    public int width(String text) {
        throw new UnsupportedOperationException("compile-only");
    }
}
