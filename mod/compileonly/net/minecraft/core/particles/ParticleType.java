package net.minecraft.core.particles;

public abstract class ParticleType<T extends ParticleOptions> {
    ParticleType() {}
}
