package net.minecraft.core.registries;

import net.minecraft.core.Registry;
import net.minecraft.core.particles.ParticleType;

public final class BuiltInRegistries {
    public static final Registry<ParticleType<?>> PARTICLE_TYPE = null;

    private BuiltInRegistries() {}
}
