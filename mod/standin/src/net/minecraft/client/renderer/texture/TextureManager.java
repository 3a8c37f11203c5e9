package net.minecraft.client.renderer.texture;

import dev.ostrel.standin.game.StandinClient;
import net.minecraft.resources.Identifier;

/** The stand-in's texture manager: the textures by id that the GUI and the world draw with. */
public class TextureManager {
    private TextureManager() {}

    public void register(Identifier id, AbstractTexture texture) {
        StandinClient.registerTexture(id, texture);
    }

    public void release(Identifier id) {
        StandinClient.releaseTexture(id);
    }
}
