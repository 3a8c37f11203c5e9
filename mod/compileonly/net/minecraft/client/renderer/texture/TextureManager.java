package net.minecraft.client.renderer.texture;

import net.minecraft.resources.Identifier;

public class TextureManager {
    private TextureManager() {}

    public void register(Identifier id, AbstractTexture texture) {
        throw new UnsupportedOperationException("compile-only");
    }

    public void release(Identifier id) {
        throw new UnsupportedOperationException("compile-only");
    }
}
