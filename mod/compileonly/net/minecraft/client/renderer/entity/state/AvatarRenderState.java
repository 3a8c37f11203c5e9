package net.minecraft.client.renderer.entity.state;

public class AvatarRenderState extends HumanoidRenderState {
    private AvatarRenderState() {}
}
