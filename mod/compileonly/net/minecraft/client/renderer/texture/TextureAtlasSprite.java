package net.minecraft.client.renderer.texture;

public class TextureAtlasSprite {
    private TextureAtlasSprite() {}

}
