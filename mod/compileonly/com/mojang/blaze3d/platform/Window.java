package com.mojang.blaze3d.platform;

public final class Window {
    public boolean isFullscreen() {
        throw new UnsupportedOperationException("compile-only");
    }
}
