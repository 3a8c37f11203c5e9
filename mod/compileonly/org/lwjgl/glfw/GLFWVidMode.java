package org.lwjgl.glfw;

public class GLFWVidMode {
    GLFWVidMode() {}

    public int width() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int height() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int refreshRate() {
        throw new UnsupportedOperationException("compile-only");
    }
}
