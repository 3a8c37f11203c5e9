package net.fabricmc.fabric.api.client.rendering.v1.hud;

import dev.ostrel.standin.game.StandinClient;
import net.minecraft.resources.Identifier;

/** The event API's HUD element registry for the stand-in: the game's elements first, then the mods' in order. */
public interface HudElementRegistry {
    static void addLast(Identifier id, HudElement element) {
        StandinClient.addHudElement(id, element);
    }
}
