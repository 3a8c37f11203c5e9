package com.mojang.blaze3d.vertex;

/**
 * The stand-in's pose stack: only the translation of its top pose (pushing copies it, popping restores
 * the one below), which is all the stand-in draws with; a test reads it through {@link #translation()}.
 */
public class PoseStack {
    private final java.util.ArrayDeque<float[]> below = new java.util.ArrayDeque<>();
    private float[] top = new float[3];

    public PoseStack() {}

    public void pushPose() {
        below.push(top.clone());
    }

    public void popPose() {
        // The game fails on popping its last pose; the stand-in keeps an origin pose there instead.
        top = below.isEmpty() ? new float[3] : below.pop();
    }

    public void translate(float x, float y, float z) {
        top[0] += x;
        top[1] += y;
        top[2] += z;
    }

    public void translate(double x, double y, double z) {
        translate((float) x, (float) y, (float) z);
    }

    /** The top pose's translation (x, y, z). */
    float[] translation() {
        return top.clone();
    }

    public static final class Pose {
        private Pose() {}
    }
}
