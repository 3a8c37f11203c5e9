package net.minecraft.client.gui.render.state;

import net.minecraft.client.gui.navigation.ScreenRectangle;

public interface GuiElementRenderState {
    /** The element's bounds on screen, or null. */
    ScreenRectangle bounds();
}
