package dev.ostrel.client.bedrock.particle;

import dev.ostrel.client.molang.MolangQueryResolver;
import java.util.ArrayList;
import java.util.List;
import java.util.random.RandomGenerator;

/** The live emitters of one owner (a wearer or an avatar), ticked together. */
public final class ParticleSystem {
    private final List<ParticleEmitter> emitters = new ArrayList<>();
    private MolangQueryResolver parent = MolangQueryResolver.NONE;
    private RandomGenerator random;

    public void setParent(MolangQueryResolver resolver) {
        parent = resolver == null ? MolangQueryResolver.NONE : resolver;
        for (ParticleEmitter e : emitters) {
            e.setParent(parent);
        }
    }

    public void setRandom(RandomGenerator generator) {
        random = generator;
        for (ParticleEmitter e : emitters) {
            e.setRandom(generator);
        }
    }

    public ParticleEmitter play(ParticleEffect effect, EmitterAnchor anchor) {
        ParticleEmitter e = new ParticleEmitter(effect);
        e.setAnchor(anchor);
        return add(e);
    }

    public ParticleEmitter add(ParticleEmitter emitter) {
        emitter.setParent(parent);
        if (random != null) {
            emitter.setRandom(random);
        }
        emitter.start();
        emitters.add(emitter);
        return emitter;
    }

    /** Ticks every emitter and drops the finished ones. */
    public void tick() {
        for (int i = 0; i < emitters.size(); i++) {
            emitters.get(i).tick();
        }
        for (int i = emitters.size() - 1; i >= 0; i--) {
            if (emitters.get(i).finished()) {
                int last = emitters.size() - 1;
                emitters.set(i, emitters.get(last));
                emitters.remove(last);
            }
        }
    }

    public void killAll() {
        for (ParticleEmitter e : emitters) {
            e.kill();
        }
    }

    public void clear() {
        emitters.clear();
    }

    public int emitterCount() {
        return emitters.size();
    }

    public ParticleEmitter emitter(int i) {
        return emitters.get(i);
    }

    public int particleCount() {
        int n = 0;
        for (ParticleEmitter e : emitters) {
            n += e.count();
        }
        return n;
    }
}
