package com.mojang.blaze3d.systems;

import dev.ostrel.standin.game.StandinClient;

/** The stand-in's render system: the device the game made, or none before a test gives it one. */
public class RenderSystem {
    private RenderSystem() {}

    public static GpuDevice tryGetDevice() {
        return StandinClient.device();
    }
}
