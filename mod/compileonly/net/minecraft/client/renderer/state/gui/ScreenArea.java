package net.minecraft.client.renderer.state.gui;

import net.minecraft.client.gui.navigation.ScreenRectangle;

public interface ScreenArea {
    /** The area's bounds on screen, or null. */
    ScreenRectangle bounds();
}
