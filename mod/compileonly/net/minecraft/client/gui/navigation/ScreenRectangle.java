package net.minecraft.client.gui.navigation;

public final class ScreenRectangle {
    private ScreenRectangle() {}

    public int left() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int top() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int right() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int bottom() {
        throw new UnsupportedOperationException("compile-only");
    }
}
