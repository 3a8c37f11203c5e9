package dev.ostrel.client.cosmetics.data;

import dev.ostrel.client.bedrock.particle.EmitterAnchor;
import dev.ostrel.client.bedrock.particle.ParticleEffect;
import dev.ostrel.client.bedrock.particle.ParticleEmitter;
import dev.ostrel.client.bedrock.particle.ParticleSystem;
import java.util.Objects;
import java.util.Optional;
import java.util.function.Function;

/**
 * A companion's own effect: its current state's "particles" when the state names one, else the
 * companion's. A change kills the running emitter and plays the new effect at the follow position.
 */
public final class CompanionParticles {
    private final CompanionBrain brain;
    private final Function<String, Optional<ParticleEffect>> effects;
    private final EmitterAnchor anchor;
    private String playing;
    private ParticleEmitter emitter;

    public CompanionParticles(CompanionBrain brain, Function<String, Optional<ParticleEffect>> effects) {
        this.brain = brain;
        this.effects = effects;
        this.anchor = t -> {
            double[] at = brain.follow();
            t.setPosition(at[0], at[1], at[2]);
        };
    }

    /** The effect id that should be playing, or null. */
    public static String activeEffect(CompanionDefinition definition, int stateIndex) {
        if (stateIndex >= 0 && stateIndex < definition.states.size() && definition.states.get(stateIndex).particles() != null) {
            return definition.states.get(stateIndex).particles();
        }
        return definition.particles;
    }

    public void update(CompanionDefinition definition, ParticleSystem system) {
        String want = brain.placed() ? activeEffect(definition, brain.stateIndex()) : null;
        if (Objects.equals(want, playing)) {
            return;
        }
        if (emitter != null) {
            emitter.kill();
            emitter = null;
        }
        playing = want;
        if (want != null) {
            effects.apply(want).ifPresent(e -> emitter = system.play(e, anchor));
        }
    }

    public String playing() {
        return playing;
    }

    public boolean live() {
        return emitter != null;
    }
}
