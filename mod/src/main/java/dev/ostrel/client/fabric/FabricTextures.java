package dev.ostrel.client.fabric;

import com.mojang.blaze3d.platform.NativeImage;
import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.TextureRegistry;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import net.minecraft.client.Minecraft;
import net.minecraft.client.renderer.texture.DynamicTexture;
import net.minecraft.resources.Identifier;

/**
 * The mod's textures as dynamic textures registered with the game's texture manager under their ids,
 * so the GUI blits them by id. Before the client exists, or once a member is missing in this game, the
 * fallback takes them.
 */
final class FabricTextures implements TextureRegistry {
    private final TextureRegistry fallback;
    private final GameCalls calls;
    private final Set<String> registered = ConcurrentHashMap.newKeySet();

    FabricTextures(TextureRegistry fallback, LogPort log) {
        this.fallback = fallback;
        this.calls = new GameCalls("textures", log);
    }

    @Override
    public void register(String id, int width, int height, int[] argb) {
        boolean done = calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            if (client == null) {
                return null;
            }
            NativeImage image = new NativeImage(width, height, false);
            for (int y = 0; y < height; y++) {
                for (int x = 0; x < width; x++) {
                    image.setPixel(x, y, argb[y * width + x]);
                }
            }
            // Registering under an id the manager holds replaces (and closes) the texture there.
            client.getTextureManager().register(Identifier.parse(id), new DynamicTexture(() -> id, image));
            registered.add(id);
            return Boolean.TRUE;
        }, () -> Boolean.FALSE);
        if (!done) {
            fallback.register(id, width, height, argb);
        }
    }

    @Override
    public void release(String id) {
        if (!registered.remove(id)) {
            fallback.release(id);
            return;
        }
        calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            if (client == null) {
                return null;
            }
            client.getTextureManager().release(Identifier.parse(id));
            return Boolean.TRUE;
        }, () -> Boolean.FALSE);
    }

    @Override
    public boolean has(String id) {
        return registered.contains(id) || fallback.has(id);
    }
}
