package dev.ostrel.testing;

import dev.ostrel.client.platform.RenderSubmission;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;

/** A frame's canvas over an image: GUI units times the GUI scale are the image's pixels (fills only). */
public final class ImageCanvas implements RenderSubmission.Canvas {
    private final BufferedImage image;
    private final int gui;

    public ImageCanvas(BufferedImage image, int gui) {
        this.image = image;
        this.gui = gui;
    }

    public int width() {
        return image.getWidth() / gui;
    }

    public int height() {
        return image.getHeight() / gui;
    }

    public void blit(String textureId, int x, int y, int width, int height) {}

    public void fill(int x, int y, int width, int height, int argb) {
        Graphics2D g = image.createGraphics();
        try {
            g.setColor(new Color(argb, true));
            g.fillRect(x * gui, y * gui, width * gui, height * gui);
        } finally {
            g.dispose();
        }
    }

    public void text(String text, int x, int y, int argb) {}
}
