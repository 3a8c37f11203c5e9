package dev.ostrel.client.hook;

import dev.ostrel.client.cosmetics.CosmeticsLayer;
import dev.ostrel.client.cosmetics.CosmeticsManager;
import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.emotes.render.EmoteLimbsLayer;
import dev.ostrel.client.emotes.render.EmoteMeshLayer;
import java.util.List;
import java.util.Optional;
import java.util.UUID;
import java.util.function.Consumer;

/** Adds the cosmetics and emote layers to player renderers and adjusts their render state. */
public final class AvatarRendererHook {
    private AvatarRendererHook() {}

    /** The layers added to every player renderer, in order. */
    public static final List<String> LAYERS = List.of(CosmeticsLayer.ID, EmoteLimbsLayer.ID, EmoteMeshLayer.ID);

    public static void constructed(Consumer<String> addLayer, Object humanoidModel) {
        LAYERS.forEach(addLayer);
        EmoteEngine.registerSkinModel(humanoidModel);
    }

    /** The render-state decisions for a client player: hat shown, cape shown, cape texture. */
    public record AvatarLook(boolean hatShown, boolean capeShown, Optional<String> capeTexture) {}

    public static AvatarLook extractRenderState(UUID player, boolean clientPlayer, boolean hat, boolean cape) {
        if (!clientPlayer) {
            return new AvatarLook(hat, cape, Optional.empty());
        }
        boolean hatShown = hat && !CosmeticsManager.hidesHat(player);
        if (CosmeticsManager.hidesCape(player)) {
            return new AvatarLook(hatShown, false, Optional.empty());
        }
        Optional<String> custom = CosmeticsManager.customCape(player);
        return new AvatarLook(hatShown, cape, custom);
    }
}
