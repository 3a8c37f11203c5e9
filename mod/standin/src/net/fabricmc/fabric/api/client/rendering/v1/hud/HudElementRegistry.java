package net.fabricmc.fabric.api.client.rendering.v1.hud;

import dev.ostrel.standin.game.StandinClient;
import java.util.function.Function;
import net.minecraft.resources.Identifier;

/** The event API's HUD element registry for the stand-in: the game's elements first, then the mods' in order. */
public interface HudElementRegistry {
    static void addLast(Identifier id, HudElement element) {
        StandinClient.addHudElement(id, element);
    }

    static void replaceElement(Identifier id, Function<HudElement, HudElement> replacer) {
        StandinClient.replaceHudElement(id, replacer);
    }
}
