package net.minecraft.client.renderer.entity.layers;

public abstract class RenderLayer<S, M> {
    private RenderLayer() {}

}
