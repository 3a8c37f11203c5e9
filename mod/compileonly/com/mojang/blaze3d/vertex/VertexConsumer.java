package com.mojang.blaze3d.vertex;

public interface VertexConsumer {
    VertexConsumer addVertex(PoseStack.Pose pose, float x, float y, float z);

    VertexConsumer setColor(int argb);

    VertexConsumer setUv(float u, float v);

    VertexConsumer setOverlay(int overlay);

    VertexConsumer setLight(int light);

    VertexConsumer setNormal(float x, float y, float z);
}
