package net.minecraft.client.renderer.entity.state;

public class EntityRenderState {
    EntityRenderState() {}

    public double x;
    public double y;
    public double z;
}
