package net.minecraft.client.renderer.entity.state;

public class TntRenderState extends EntityRenderState {
}
