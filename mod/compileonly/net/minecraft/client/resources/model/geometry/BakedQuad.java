package net.minecraft.client.resources.model.geometry;

public final class BakedQuad {
    private BakedQuad() {}

}
