package net.fabricmc.fabric.api.client.rendering.v1.hud;

import java.util.function.Function;
import net.minecraft.resources.Identifier;

public interface HudElementRegistry {
    static void addLast(Identifier id, HudElement element) {
        throw new UnsupportedOperationException("compile-only");
    }

    static void replaceElement(Identifier id, Function<HudElement, HudElement> replacer) {
        throw new UnsupportedOperationException("compile-only");
    }
}
