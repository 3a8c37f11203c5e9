package net.minecraft.client.gui.screens;

import net.minecraft.client.gui.GuiGraphicsExtractor;
import net.minecraft.client.input.CharacterEvent;
import net.minecraft.client.input.KeyEvent;
import net.minecraft.client.input.MouseButtonEvent;
import net.minecraft.network.chat.Component;

public abstract class Screen {
    public int width;
    public int height;

    protected Screen(Component title) {
        throw new UnsupportedOperationException("compile-only");
    }

    public Component getTitle() {
        throw new UnsupportedOperationException("compile-only");
    }

    protected void init() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void extractRenderState(GuiGraphicsExtractor graphics, int mouseX, int mouseY, float partialTick) {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean mouseClicked(MouseButtonEvent event, boolean doubleClick) {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean mouseReleased(MouseButtonEvent event) {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean mouseDragged(MouseButtonEvent event, double dragX, double dragY) {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean mouseScrolled(double mouseX, double mouseY, double scrollX, double scrollY) {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean keyPressed(KeyEvent event) {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean charTyped(CharacterEvent event) {
        throw new UnsupportedOperationException("compile-only");
    }

    public void onFilesDrop(java.util.List<java.nio.file.Path> files) {
        throw new UnsupportedOperationException("compile-only");
    }

    public void onClose() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void removed() {
        throw new UnsupportedOperationException("compile-only");
    }
}
