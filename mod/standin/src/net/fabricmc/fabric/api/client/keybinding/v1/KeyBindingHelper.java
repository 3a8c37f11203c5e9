package net.fabricmc.fabric.api.client.keybinding.v1;

import dev.ostrel.standin.game.StandinClient;
import net.minecraft.client.KeyMapping;

/** The event API's key mapping registration: the mapping joins the stand-in's controls. */
public final class KeyBindingHelper {
    private KeyBindingHelper() {}

    public static KeyMapping registerKeyBinding(KeyMapping keyBinding) {
        StandinClient.registerKey(keyBinding);
        return keyBinding;
    }
}
