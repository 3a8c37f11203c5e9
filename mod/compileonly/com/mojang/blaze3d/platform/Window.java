package com.mojang.blaze3d.platform;

public final class Window {
    private Window() {}

    public int getWidth() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int getHeight() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int getRefreshRate() {
        throw new UnsupportedOperationException("compile-only");
    }

    public long handle() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int getGuiScale() {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean isMinimized() {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean isFullscreen() {
        throw new UnsupportedOperationException("compile-only");
    }
}
