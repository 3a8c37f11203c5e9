package com.mojang.blaze3d.platform;

public final class NativeImage {
    public NativeImage(int width, int height, boolean useCalloc) {
        throw new UnsupportedOperationException("compile-only");
    }

    public void setPixel(int x, int y, int color) {
        throw new UnsupportedOperationException("compile-only");
    }
}
