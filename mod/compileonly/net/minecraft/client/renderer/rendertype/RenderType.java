package net.minecraft.client.renderer.rendertype;

public abstract class RenderType {
    private RenderType() {}
}
