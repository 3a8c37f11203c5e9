package net.minecraft.client.renderer.texture;

public abstract class AbstractTexture {
    AbstractTexture() {}

}
