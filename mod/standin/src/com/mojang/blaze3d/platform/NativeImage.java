package com.mojang.blaze3d.platform;

/** The stand-in's image in memory: ARGB pixels, row by row. */
public final class NativeImage {
    private final int width;
    private final int height;
    private final int[] pixels;

    public NativeImage(int width, int height, boolean useCalloc) {
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException("Invalid texture size: " + width + "x" + height);
        }
        this.width = width;
        this.height = height;
        this.pixels = new int[width * height];
    }

    public void setPixel(int x, int y, int color) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            throw new IllegalArgumentException("(" + x + ", " + y + ") outside of " + width + "x" + height);
        }
        pixels[y * width + x] = color;
    }
}
