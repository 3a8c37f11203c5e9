package org.lwjgl.glfw;

import org.lwjgl.PointerBuffer;

public class GLFW {
    private GLFW() {}

    public static final int GLFW_TRUE = 1;
    public static final int GLFW_FALSE = 0;
    public static final int GLFW_DONT_CARE = -1;
    public static final int GLFW_DECORATED = 0x20005;
    public static final int GLFW_AUTO_ICONIFY = 0x20006;
    public static final int GLFW_FLOATING = 0x20007;

    public static void glfwWindowHint(int hint, int value) {}

    public static PointerBuffer glfwGetMonitors() {
        throw new UnsupportedOperationException("compile-only");
    }

    public static GLFWVidMode glfwGetVideoMode(long monitor) {
        throw new UnsupportedOperationException("compile-only");
    }

    public static void glfwGetMonitorPos(long monitor, int[] xpos, int[] ypos) {}

    public static long glfwGetWindowMonitor(long window) {
        throw new UnsupportedOperationException("compile-only");
    }

    public static void glfwGetWindowPos(long window, int[] xpos, int[] ypos) {}

    public static void glfwGetWindowSize(long window, int[] width, int[] height) {}

    public static void glfwSetWindowAttrib(long window, int attrib, int value) {}

    public static void glfwSetWindowMonitor(long window, long monitor, int xpos, int ypos, int width, int height,
                                            int refreshRate) {}
}
