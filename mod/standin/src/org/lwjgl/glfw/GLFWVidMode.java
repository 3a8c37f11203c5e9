package org.lwjgl.glfw;

/** The stand-in's video mode of a monitor. */
public class GLFWVidMode {
    private final int width;
    private final int height;
    private final int refreshRate;

    GLFWVidMode() {
        this(0, 0, 0);
    }

    GLFWVidMode(int width, int height, int refreshRate) {
        this.width = width;
        this.height = height;
        this.refreshRate = refreshRate;
    }

    public int width() {
        return width;
    }

    public int height() {
        return height;
    }

    public int refreshRate() {
        return refreshRate;
    }
}
