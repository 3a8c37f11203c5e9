package net.minecraft.core.registries;

import dev.ostrel.standin.game.StandinRegistry;
import net.minecraft.core.Registry;
import net.minecraft.core.particles.ParticleType;
import net.minecraft.world.item.Item;

/** The stand-in's built-in registries the mod adds to. */
public final class BuiltInRegistries {
    public static final Registry<ParticleType<?>> PARTICLE_TYPE = new StandinRegistry<>("particle_type");
    public static final Registry<Item> ITEM = new StandinRegistry<>("item");

    private BuiltInRegistries() {}
}
