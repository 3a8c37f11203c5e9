package net.fabricmc.fabric.api.particle.v1;

import dev.ostrel.standin.game.GameInternals;
import net.minecraft.core.particles.SimpleParticleType;

/** The event API's particle types: a new simple type each call. */
public final class FabricParticleTypes {
    private FabricParticleTypes() {}

    public static SimpleParticleType simple() {
        return GameInternals.construct(SimpleParticleType.class);
    }
}
