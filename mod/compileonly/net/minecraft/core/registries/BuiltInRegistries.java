package net.minecraft.core.registries;

import net.minecraft.core.Registry;
import net.minecraft.core.particles.ParticleType;
import net.minecraft.world.item.Item;

public final class BuiltInRegistries {
    public static final Registry<ParticleType<?>> PARTICLE_TYPE = null;
    public static final Registry<Item> ITEM = null;

    private BuiltInRegistries() {}
}
