package net.fabricmc.fabric.api.client.keymapping.v1;

import dev.ostrel.standin.game.StandinClient;
import net.minecraft.client.KeyMapping;

/** The event API's key mapping registration: the mapping joins the stand-in's controls. */
public final class KeyMappingHelper {
    private KeyMappingHelper() {}

    public static KeyMapping registerKeyMapping(KeyMapping keyMapping) {
        StandinClient.registerKey(keyMapping);
        return keyMapping;
    }
}
