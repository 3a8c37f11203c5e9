package net.minecraft.client.renderer.rendertype;

import net.minecraft.resources.Identifier;

public final class RenderTypes {
    private RenderTypes() {}

    public static RenderType text(Identifier texture) {
        throw new UnsupportedOperationException("compile-only");
    }
}
