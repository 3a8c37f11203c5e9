package dev.ostrel.client.cosmetics.data;

import dev.ostrel.client.bedrock.particle.EmitterAnchor;
import dev.ostrel.client.bedrock.particle.ParticleEffect;
import dev.ostrel.client.bedrock.particle.ParticleEmitter;
import dev.ostrel.client.bedrock.particle.ParticleSystem;
import dev.ostrel.client.cosmetics.data.CosmeticDescriptor;
import java.util.Optional;
import java.util.function.Function;

/**
 * One "particles" entry of a piece on one wearer: a steady effect runs exactly while its trigger
 * holds; a burst fires on a rising edge, or every cooldown steps while the trigger holds.
 */
public final class ParticleRun {
    private final CosmeticDescriptor.ParticleEntry entry;
    private final Function<String, Optional<ParticleEffect>> effects;
    private double x;
    private double y;
    private double z;
    private boolean placed;
    private ParticleEmitter live;
    private int cooldownLeft;
    private boolean held;
    private final EmitterAnchor anchor = t -> t.setPosition(x, y, z);

    public ParticleRun(CosmeticDescriptor.ParticleEntry entry, Function<String, Optional<ParticleEffect>> effects) {
        this.entry = entry;
        this.effects = effects;
    }

    public CosmeticDescriptor.ParticleEntry entry() {
        return entry;
    }

    /** The world position of the bone or locator this frame. */
    public void place(double wx, double wy, double wz) {
        x = wx;
        y = wy;
        z = wz;
        placed = true;
    }

    public boolean live() {
        return live != null;
    }

    /** One catch-up step; true when a burst fired or a steady emitter started. */
    public boolean step(boolean trigger, ParticleSystem system) {
        boolean triggered = trigger && placed;
        boolean fired = false;
        if (entry.rate() == CosmeticDescriptor.Rate.STEADY) {
            if (triggered && live == null) {
                Optional<ParticleEffect> e = effects.apply(entry.effect());
                if (e.isPresent()) {
                    live = system.play(e.get(), anchor);
                    fired = true;
                }
            } else if (!triggered && live != null) {
                live.kill();
                live = null;
            }
        } else {
            if (cooldownLeft > 0) {
                cooldownLeft--;
            }
            boolean allowed = entry.cooldownTicks() > 0 || !held;
            if (triggered && allowed && cooldownLeft == 0) {
                effects.apply(entry.effect()).ifPresent(e -> system.play(e, anchor));
                cooldownLeft = entry.cooldownTicks();
                fired = true;
            }
        }
        held = triggered;
        return fired;
    }

    /** How much a built-in particle fades near the camera (squared distance in blocks). */
    public static double cameraFade(double distanceSquared, boolean cameraKnown) {
        if (!cameraKnown || distanceSquared >= 4) {
            return 1;
        }
        if (distanceSquared <= 0.5) {
            return 0;
        }
        double f = (distanceSquared - 0.5) / 3.5;
        return f * f;
    }
}
