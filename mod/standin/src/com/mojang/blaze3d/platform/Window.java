package com.mojang.blaze3d.platform;

import dev.ostrel.standin.game.StandinClient;

/** The stand-in's game window: its size, mode and refresh rate as the game's window has them. */
public final class Window {
    /** The GUI scale the game computed for this window and the options. */
    private int guiScale = 2;

    private Window() {}

    public int getWidth() {
        return StandinClient.windowWidth();
    }

    public int getHeight() {
        return StandinClient.windowHeight();
    }

    public int getRefreshRate() {
        return 60;
    }

    /** The window library's handle of the game's one window. */
    public long handle() {
        return 1L;
    }

    public int getGuiScale() {
        return guiScale;
    }

    /** Whether the window is minimised (iconified) on the desktop. */
    public boolean isMinimized() {
        return StandinClient.windowMinimized();
    }

    /** Whether the window is in fullscreen mode, as the player's last toggle left it. */
    public boolean isFullscreen() {
        return StandinClient.fullscreen();
    }
}
