package com.mojang.blaze3d.vertex;

public class PoseStack {
    public PoseStack() {}

    public void pushPose() {}

    public void popPose() {}

    public void translate(float x, float y, float z) {}

    public void translate(double x, double y, double z) {}

    public static final class Pose {
        private Pose() {}
    }
}
