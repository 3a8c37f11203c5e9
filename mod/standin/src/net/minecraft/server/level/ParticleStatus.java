package net.minecraft.server.level;

public enum ParticleStatus {
    ALL,
    DECREASED,
    MINIMAL
}
