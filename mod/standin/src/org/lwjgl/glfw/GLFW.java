package org.lwjgl.glfw;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** The stand-in's window library: the window hints set for the next window. */
public class GLFW {
    public static final int GLFW_VISIBLE = 0x20004;
    private static final Map<Integer, Integer> HINTS = new ConcurrentHashMap<>();

    public static void glfwDefaultWindowHints() {
        HINTS.clear();
    }

    public static void glfwWindowHint(int hint, int value) {
        HINTS.put(hint, value);
    }

    /** The hint's value for the next window; 1 (the library's default for the flags) when none was set. */
    public static int windowHint(int hint) {
        return HINTS.getOrDefault(hint, 1);
    }
}
