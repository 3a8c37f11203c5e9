package net.minecraft.client.renderer;

import net.minecraft.client.Camera;

public class GameRenderer {
    private GameRenderer() {}

    /** 26.1's name of the main camera's getter. */
    public Camera getMainCamera() {
        throw new UnsupportedOperationException("compile-only");
    }

    /** 26.2's name of the main camera's getter. */
    public Camera mainCamera() {
        throw new UnsupportedOperationException("compile-only");
    }
}
