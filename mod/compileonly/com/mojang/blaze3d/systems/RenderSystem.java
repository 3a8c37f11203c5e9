package com.mojang.blaze3d.systems;

public class RenderSystem {
    private RenderSystem() {}

    public static GpuDevice tryGetDevice() {
        throw new UnsupportedOperationException("compile-only");
    }
}
