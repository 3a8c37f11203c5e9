package com.mojang.blaze3d.platform;

import dev.ostrel.standin.game.StandinClient;
import dev.ostrel.standin.game.Woven;
import org.lwjgl.PointerBuffer;
import org.lwjgl.glfw.GLFW;
import org.lwjgl.glfw.GLFWVidMode;

/**
 * The stand-in's game window: its size, mode and refresh rate as the game's window has them, and as the
 * game keeps them privately its fullscreen request, the windowed rectangle it goes back to and its mode
 * change (the borderless hook at its start, then the window library's placement).
 */
public final class Window {
    /** The GUI scale the game computed for this window and the options. */
    private int guiScale = 2;
    /** Fullscreen as asked for (the player's last toggle); the mode change follows it. */
    private boolean fullscreen;
    /** The rectangle the window takes again when it leaves fullscreen. */
    private int windowedX;
    private int windowedY;
    private int windowedWidth;
    private int windowedHeight;

    private Window() {
        int[] a = new int[1];
        int[] b = new int[1];
        GLFW.glfwGetWindowPos(handle(), a, b);
        windowedX = a[0];
        windowedY = b[0];
        GLFW.glfwGetWindowSize(handle(), a, b);
        windowedWidth = a[0];
        windowedHeight = b[0];
    }

    /**
     * The game's mode change: the borderless hook may take it over; else a fullscreen request attaches the
     * window to the first monitor at its video mode, and windowed detaches it to the remembered rectangle.
     */
    private void setMode() {
        if (Woven.inject("WindowBorderlessMixin", "ostrel$setMode").isCancelled()) {
            return;
        }
        if (fullscreen) {
            PointerBuffer monitors = GLFW.glfwGetMonitors();
            long monitor = monitors.get(0);
            GLFWVidMode mode = GLFW.glfwGetVideoMode(monitor);
            GLFW.glfwSetWindowMonitor(handle(), monitor, 0, 0, mode.width(), mode.height(), mode.refreshRate());
        } else {
            GLFW.glfwSetWindowMonitor(handle(), 0L, windowedX, windowedY, windowedWidth, windowedHeight,
                    GLFW.GLFW_DONT_CARE);
        }
    }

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
        return fullscreen;
    }
}
