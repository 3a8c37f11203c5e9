package net.minecraft.client;

public enum GraphicsPreset {
    FAST,
    FANCY,
    FABULOUS,
    CUSTOM
}
