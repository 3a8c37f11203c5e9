package net.minecraft.client.renderer.entity.state;

public class HumanoidRenderState extends EntityRenderState {
    HumanoidRenderState() {}
}
