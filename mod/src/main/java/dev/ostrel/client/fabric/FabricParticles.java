package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.ParticleRegistry;
import net.fabricmc.fabric.api.particle.v1.FabricParticleTypes;
import net.minecraft.core.Registry;
import net.minecraft.core.registries.BuiltInRegistries;
import net.minecraft.resources.Identifier;

/**
 * Client particle types in the game's particle type registry, made by the event API. An id the
 * registry already holds is not registered again; once a member is missing in this game no type is
 * registered (the cosmetics that emit them stay without particles).
 */
final class FabricParticles implements ParticleRegistry {
    private final GameCalls calls;

    FabricParticles(LogPort log) {
        this.calls = new GameCalls("particles", log);
    }

    @Override
    public boolean register(String id) {
        return calls.get(() -> {
            Identifier key = Identifier.parse(id);
            if (BuiltInRegistries.PARTICLE_TYPE.containsKey(key)) {
                return Boolean.FALSE;
            }
            Registry.register(BuiltInRegistries.PARTICLE_TYPE, key, FabricParticleTypes.simple());
            return Boolean.TRUE;
        }, () -> Boolean.FALSE);
    }
}
