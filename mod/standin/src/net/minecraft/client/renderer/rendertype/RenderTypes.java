package net.minecraft.client.renderer.rendertype;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import net.minecraft.resources.Identifier;

/** The stand-in's render type factories: one type per factory and texture, as the game caches them. */
public final class RenderTypes {
    private static final Map<String, RenderType> TYPES = new ConcurrentHashMap<>();

    private RenderTypes() {}

    public static RenderType text(Identifier texture) {
        return TYPES.computeIfAbsent("text(" + texture + ")", k -> new RenderType("text", texture.toString()) {});
    }
}
