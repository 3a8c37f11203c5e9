package dev.ostrel.client.cosmetics.particle;

import java.util.concurrent.atomic.AtomicLong;

/** The one path through which cosmetics spawn game particles: never during previews or at the camera. */
public final class Particles {
    private Particles() {}

    public static final double MIN_CAMERA_DISTANCE_SQ = 1.44;
    private static volatile boolean suppressed;
    private static final AtomicLong SPAWNS = new AtomicLong();

    /** Adds a particle to the game's level. */
    public interface Level {
        void addParticle(String type, double x, double y, double z, double vx, double vy, double vz);
    }

    private static volatile ParticleField field;

    /** The level's particle field the game integration set up; cosmetics spawn into it. */
    public static void useField(ParticleField f) {
        field = f;
    }

    /** The level to spawn into, or null out of a level (or where the game integration set none up). */
    public static Level level() {
        ParticleField f = field;
        return f != null && f.live() ? f : null;
    }

    /**
     * Spawns a particle of one of the mod's types ("brunde:spark") into the client's level, guarded as
     * {@link #add(Level, String, double, double, double, double, double, double, double[])} is, near the
     * camera the game last drew from.
     */
    public static boolean add(String type, double x, double y, double z, double vx, double vy, double vz) {
        return add(level(), type, x, y, z, vx, vy, vz, CameraAccess.position().orElse(null));
    }

    public static void suppress(boolean on) {
        suppressed = on;
    }

    public static long spawnCount() {
        return SPAWNS.get();
    }

    /** Spawns unless suppressed or within 1.2 blocks of a known camera; true when spawned. */
    public static boolean add(Level level, String type, double x, double y, double z, double vx, double vy, double vz,
            double[] camera) {
        if (suppressed || level == null) {
            return false;
        }
        if (camera != null) {
            double dx = x - camera[0];
            double dy = y - camera[1];
            double dz = z - camera[2];
            if (dx * dx + dy * dy + dz * dz < MIN_CAMERA_DISTANCE_SQ) {
                return false;
            }
        }
        SPAWNS.incrementAndGet();
        level.addParticle(type, x, y, z, vx, vy, vz);
        return true;
    }
}
