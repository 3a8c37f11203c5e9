package net.minecraft.client.renderer;

import com.mojang.blaze3d.pipeline.RenderTarget;
import net.minecraft.client.Camera;

public class GameRenderer {
    private GameRenderer() {}

    public RenderTarget mainRenderTarget() {
        throw new UnsupportedOperationException("compile-only");
    }

    /** 26.1's name of the main camera's getter. */
    public Camera getMainCamera() {
        throw new UnsupportedOperationException("compile-only");
    }

    /** 26.2's name of the main camera's getter. */
    public Camera mainCamera() {
        throw new UnsupportedOperationException("compile-only");
    }
}
