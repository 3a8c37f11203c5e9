package net.minecraft.client.renderer;

import com.mojang.blaze3d.pipeline.RenderTarget;

public class GameRenderer {
    private GameRenderer() {}

    public RenderTarget mainRenderTarget() {
        throw new UnsupportedOperationException("compile-only");
    }
}
