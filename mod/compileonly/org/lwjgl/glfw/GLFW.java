package org.lwjgl.glfw;

public class GLFW {
    public static void glfwWindowHint(int hint, int value) {}
}
