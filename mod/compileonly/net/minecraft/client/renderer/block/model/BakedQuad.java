package net.minecraft.client.renderer.block.model;

public final class BakedQuad {
    private BakedQuad() {}

}
