package dev.ostrel.client.cosmetics.particle;

import java.util.function.Supplier;
import java.util.random.RandomGenerator;

/**
 * The motion and look of the four particle types the mod registers (droplet, spark, mote, puff), one
 * particle per instance, stepped once per client tick. The level is reached through {@link Surroundings}.
 */
public final class BuiltinParticle {
    public enum Type { DROPLET, SPARK, MOTE, PUFF }

    /** What a particle needs of the level around it. */
    public interface Surroundings {
        /**
         * Moves from (x, y, z) by (dx, dy, dz) against block collision shapes, writing the reached position
         * into out; returns whether a downward move was stopped (the particle is on the ground).
         */
        boolean move(double x, double y, double z, double dx, double dy, double dz, double[] out);

        /** Inside water, below its surface. */
        boolean underWater(double x, double y, double z);

        /** Inside any fluid. */
        boolean inFluid(double x, double y, double z);

        Surroundings OPEN = new Surroundings() {
            @Override
            public boolean move(double x, double y, double z, double dx, double dy, double dz, double[] out) {
                out[0] = x + dx;
                out[1] = y + dy;
                out[2] = z + dz;
                return false;
            }

            @Override
            public boolean underWater(double x, double y, double z) {
                return false;
            }

            @Override
            public boolean inFluid(double x, double y, double z) {
                return false;
            }
        };
    }

    public final Type type;
    private final Surroundings world;
    private final Supplier<double[]> camera;
    private final RandomGenerator random;
    public double x, y, z, vx, vy, vz;
    public int age;
    public final int lifetime;
    private final double baseSize;
    public double size, red, green, blue, alpha, roll;
    public final boolean fullBright;
    private boolean onGround, removed;
    private double phaseA, phaseB, breath, growth, spin;
    private final double[] moved = new double[3];

    public BuiltinParticle(Type type, double x, double y, double z, double vx, double vy, double vz,
            Surroundings world, Supplier<double[]> camera, RandomGenerator random) {
        this.type = type;
        this.world = world == null ? Surroundings.OPEN : world;
        this.camera = camera == null ? () -> null : camera;
        this.random = random;
        this.x = x;
        this.y = y;
        this.z = z;
        this.vx = vx;
        this.vy = vy;
        this.vz = vz;
        switch (type) {
            case DROPLET -> {
                lifetime = 14 + random.nextInt(10);
                baseSize = 0.035 + random.nextDouble() * 0.03;
                double shade = 0.88 + random.nextDouble() * 0.12;
                red = 0.62 * shade;
                green = 0.78 * shade;
                blue = shade;
                alpha = 0.85;
                fullBright = false;
            }
            case SPARK -> {
                lifetime = 10 + random.nextInt(12);
                baseSize = 0.022 + random.nextDouble() * 0.022;
                red = 1;
                green = 0.92;
                blue = 0.72;
                alpha = 1;
                phaseA = random.nextDouble() * Math.PI * 2;
                fullBright = true;
            }
            case MOTE -> {
                lifetime = 22 + random.nextInt(20);
                baseSize = 0.018 + random.nextDouble() * 0.02;
                phaseA = random.nextDouble() * Math.PI * 2;
                phaseB = random.nextDouble() * Math.PI * 2;
                breath = 0.35 + random.nextDouble() * 0.25;
                double k = random.nextDouble() * 0.18;
                red = 0.95 - k;
                green = 0.92;
                blue = 0.45 + 0.6 * k;
                alpha = 0;
                fullBright = true;
            }
            default -> {
                lifetime = 12 + random.nextInt(8);
                baseSize = 0.05 + random.nextDouble() * 0.03;
                growth = 2.2 + random.nextDouble() * 1.4;
                spin = (random.nextDouble() - 0.5) * 0.22;
                double grey = 0.92 + random.nextDouble() * 0.08;
                red = green = blue = grey;
                alpha = 0.55;
                fullBright = false;
            }
        }
        size = baseSize;
    }

    public boolean removed() {
        return removed;
    }

    /** How far through its life the particle is (0..1), which picks its sprite. */
    public double spriteProgress() {
        return Math.min(1, (double) age / lifetime);
    }

    private void move(double dx, double dy, double dz, boolean collide) {
        if (collide) {
            onGround = world.move(x, y, z, dx, dy, dz, moved);
            x = moved[0];
            y = moved[1];
            z = moved[2];
        } else {
            x += dx;
            y += dy;
            z += dz;
        }
    }

    private double fade() {
        return CameraFade.factor(camera.get(), x, y, z);
    }

    public void tick() {
        if (removed) {
            return;
        }
        if (age++ >= lifetime) {
            removed = true;
            return;
        }
        double p = (double) age / lifetime;
        switch (type) {
            case DROPLET -> {
                vy -= 0.045;
                vx *= 0.98;
                vz *= 0.98;
                vy *= 0.99;
                move(vx, vy, vz, true);
                if (world.underWater(x, y, z) || onGround) {
                    removed = true;
                    return;
                }
                double speed2 = vx * vx + vy * vy + vz * vz;
                size = baseSize * (1 + Math.min(0.8, speed2 * 28));
                alpha = (0.85 - 0.45 * p) * fade();
                removed = alpha < 0.02;
            }
            case SPARK -> {
                vy -= 0.012;
                vx = vx * 0.94 + (random.nextDouble() - 0.5) * 0.004;
                vz = vz * 0.94 + (random.nextDouble() - 0.5) * 0.004;
                vy *= 0.96;
                move(vx, vy, vz, true);
                if (onGround || world.inFluid(x, y, z)) {
                    removed = true;
                    return;
                }
                double v = 1 - p;
                red = 0.55 + 0.45 * v;
                green = 0.12 + 0.72 * v * v;
                blue = 0.05 + 0.55 * v * v * v;
                size = baseSize * (0.45 + 0.55 * v);
                double flicker = p <= 0.7 ? 1 : 0.55 + 0.45 * Math.sin(age * 2.7 + phaseA);
                alpha = v < 0.12 ? v / 0.12 : flicker * fade();
            }
            case MOTE -> {
                vx *= 0.86;
                vy *= 0.86;
                vz *= 0.86;
                move(vx + Math.sin(age * 0.31 + phaseA) * 0.0035, vy + Math.sin(age * 0.23 + phaseB) * 0.0028 + 0.0012,
                        vz + Math.cos(age * 0.27 + phaseA) * 0.0035, false);
                double f = Math.min(p / 0.15, 1) * (p <= 0.7 ? 1 : (1 - p) / 0.3);
                alpha = f * (0.65 + 0.35 * Math.sin(age * breath + phaseB)) * fade();
                size = baseSize * (0.6 + 0.4 * f);
            }
            default -> {
                vx *= 0.82;
                vy *= 0.82;
                vz *= 0.82;
                vy += 0.0018;
                roll += spin * (1 - p);
                move(vx, vy, vz, false);
                size = baseSize * (1 + p * growth);
                alpha = 0.55 * (1 - p) * (1 - p) * fade();
                removed = alpha < 0.02;
            }
        }
    }
}
