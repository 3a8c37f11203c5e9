package org.lwjgl.glfw;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** The stand-in's window library: the window hints set for the next window. */
public class GLFW {
    private static final Map<Integer, Integer> HINTS = new ConcurrentHashMap<>();

    public static void glfwWindowHint(int hint, int value) {
        HINTS.put(hint, value);
    }

    /** The game resets the hints before it sets its own and creates the window. */
    private static void defaultWindowHints() {
        HINTS.clear();
    }

    /** The hint's value for the next window; 1 (the library's default for the flags) when none was set. */
    private static int windowHint(int hint) {
        return HINTS.getOrDefault(hint, 1);
    }
}
