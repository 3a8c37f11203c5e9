package net.minecraft.client.gui;

import com.mojang.blaze3d.pipeline.RenderPipeline;
import net.minecraft.resources.Identifier;
import org.joml.Matrix3x2fStack;

public class GuiGraphicsExtractor {
    private GuiGraphicsExtractor() {}

    public int guiWidth() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int guiHeight() {
        throw new UnsupportedOperationException("compile-only");
    }

    public Matrix3x2fStack pose() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void fill(int x0, int y0, int x1, int y1, int color) {
        throw new UnsupportedOperationException("compile-only");
    }

    public void text(Font font, String text, int x, int y, int color, boolean shadow) {
        throw new UnsupportedOperationException("compile-only");
    }

    public void blit(RenderPipeline pipeline, Identifier texture, int x, int y, float u, float v, int width, int height,
                     int textureWidth, int textureHeight) {
        throw new UnsupportedOperationException("compile-only");
    }
}
