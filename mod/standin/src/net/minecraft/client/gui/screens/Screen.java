package net.minecraft.client.gui.screens;

import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.GuiGraphicsExtractor;
import net.minecraft.client.input.CharacterEvent;
import net.minecraft.client.input.KeyEvent;
import net.minecraft.client.input.MouseButtonEvent;
import net.minecraft.network.chat.Component;

/**
 * The stand-in's screen: the client opens it at the window's GUI size (the stand-in's GUI scale is 1),
 * draws it every frame after the HUD, hands it the pointer and keys, and tells it when it goes.
 * Escape closes it as the game's screens do.
 */
public abstract class Screen {
    public int width;
    public int height;
    private final Component title;

    protected Screen(Component title) {
        this.title = title;
    }

    public Component getTitle() {
        return title;
    }

    /** Called by the client when the screen is set: its size, then its own initialisation. */
    private void open(int width, int height) {
        this.width = width;
        this.height = height;
        init();
    }

    protected void init() {}

    public void extractRenderState(GuiGraphicsExtractor graphics, int mouseX, int mouseY, float partialTick) {}

    public boolean mouseClicked(MouseButtonEvent event, boolean doubleClick) {
        return false;
    }

    public boolean mouseReleased(MouseButtonEvent event) {
        return false;
    }

    public boolean mouseDragged(MouseButtonEvent event, double dragX, double dragY) {
        return false;
    }

    public boolean mouseScrolled(double mouseX, double mouseY, double scrollX, double scrollY) {
        return false;
    }

    public boolean keyPressed(KeyEvent event) {
        if (event.key() == 256) {
            onClose();
            return true;
        }
        return false;
    }

    public boolean charTyped(CharacterEvent event) {
        return false;
    }

    public void onClose() {
        Minecraft.getInstance().setScreen(null);
    }

    public void removed() {}
}
