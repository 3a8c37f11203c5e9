package net.minecraft.client.renderer;

import com.mojang.blaze3d.vertex.PoseStack;
import com.mojang.blaze3d.vertex.VertexConsumer;
import net.minecraft.client.renderer.rendertype.RenderType;

public interface SubmitNodeCollector {
    void submitCustomGeometry(PoseStack poseStack, RenderType renderType, CustomGeometryRenderer renderer);

    @FunctionalInterface
    interface CustomGeometryRenderer {
        void render(PoseStack.Pose pose, VertexConsumer consumer);
    }
}
