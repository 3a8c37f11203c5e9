package net.minecraft.client.renderer.entity.state;

public class EntityRenderState {
    private EntityRenderState() {}

    public double x;
    public double y;
    public double z;
}
