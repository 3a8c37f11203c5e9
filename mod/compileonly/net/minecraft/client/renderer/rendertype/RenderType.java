package net.minecraft.client.renderer.rendertype;

public abstract class RenderType {
    protected RenderType() {}
}
