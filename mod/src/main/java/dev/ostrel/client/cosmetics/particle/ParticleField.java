package dev.ostrel.client.cosmetics.particle;

import dev.ostrel.client.platform.BlockShapes;
import dev.ostrel.client.platform.CustomGeometry;
import dev.ostrel.client.platform.RenderSubmission;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Objects;
import java.util.SplittableRandom;
import java.util.function.BooleanSupplier;

/**
 * The level's cosmetic particles of the mod's four types: what pieces spawn through {@link Particles#add}
 * lives here, is stepped once per client tick against the level's block shapes and drawn in each level
 * frame as camera-facing quads with the sprite of its age. Particles of another type are not kept. The
 * field empties when the level goes or changes.
 */
public final class ParticleField implements Particles.Level {
    /** Full sky and block light, packed as the game packs light. */
    static final int FULL_BRIGHT = 0xF000F0;

    /** Sprites per type, in the order their age picks them. */
    private static final int[] SPRITES = {2, 2, 1, 2};

    private final BlockShapes shapes;
    private final BooleanSupplier hasLevel;
    private final List<BuiltinParticle> live = new ArrayList<>();
    private final SplittableRandom random;
    private final BuiltinParticle.Surroundings surroundings;
    private Object levelKey;

    public ParticleField(BlockShapes shapes, BooleanSupplier hasLevel, long seed) {
        this.shapes = shapes == null ? BlockShapes.NONE : shapes;
        this.hasLevel = hasLevel;
        this.random = new SplittableRandom(seed);
        this.surroundings = new Ground(this.shapes);
    }

    /** Whether there is a level to spawn into. */
    public boolean live() {
        return hasLevel.getAsBoolean();
    }

    @Override
    public void addParticle(String type, double x, double y, double z, double vx, double vy, double vz) {
        BuiltinParticle.Type t = typeOf(type);
        if (t == null || !live()) {
            return;
        }
        keepLevel();
        live.add(new BuiltinParticle(t, x, y, z, vx, vy, vz, surroundings,
                () -> CameraAccess.position().orElse(null), random.split()));
    }

    /** The type a particle id names ("brunde:spark"), or null for one that is not the mod's. */
    static BuiltinParticle.Type typeOf(String id) {
        if (id == null || !CosmeticParticles.TYPES.contains(id)) {
            return null;
        }
        return BuiltinParticle.Type.valueOf(id.substring(id.indexOf(':') + 1).toUpperCase(Locale.ROOT));
    }

    public int size() {
        return live.size();
    }

    /** One client tick: every particle steps; those whose life ended leave. Out of a level the field empties. */
    public void tick() {
        if (!live()) {
            live.clear();
            return;
        }
        keepLevel();
        for (int i = live.size() - 1; i >= 0; i--) {
            BuiltinParticle p = live.get(i);
            p.tick();
            if (p.removed()) {
                live.remove(i);
            }
        }
    }

    /** Another world or dimension drops what flew in the last one. */
    private void keepLevel() {
        Object key = shapes.levelKey();
        if (!Objects.equals(key, levelKey)) {
            live.clear();
            levelKey = key;
        }
    }

    public void clear() {
        live.clear();
    }

    /** The texture of the sprite a particle's age picks: textures/particle/{type}_{n}.png. */
    static String sprite(BuiltinParticle p) {
        int n = SPRITES[p.type.ordinal()];
        int index = Math.min(n - 1, (int) (p.spriteProgress() * (n - 1)));
        return "brunde:textures/particle/" + p.type.name().toLowerCase(Locale.ROOT) + "_" + index + ".png";
    }

    /**
     * Draws every particle as one quad facing the camera (laid along its right and up, the camera access's
     * left turned round), turned by the particle's roll, under the translucent particle render type of its
     * sprite. The corners go round counter-clockwise as the camera sees them, so the quad's front faces it
     * and the sprite is not mirrored.
     */
    public void draw(RenderSubmission.LevelFrame frame) {
        if (live.isEmpty()) {
            return;
        }
        double[] b = CameraAccess.basis();
        b[0] = -b[0];
        b[1] = -b[1];
        b[2] = -b[2];
        double cx = frame.cameraX(), cy = frame.cameraY(), cz = frame.cameraZ();
        CustomGeometry.Collector collector = frame.collector();
        CustomGeometry.Pose identity = CustomGeometry.Pose.identity();
        for (BuiltinParticle p : List.copyOf(live)) {
            if (p.alpha <= 0) {
                continue;
            }
            int argb = argb(p.alpha, p.red, p.green, p.blue);
            double px = p.x - cx, py = p.y - cy, pz = p.z - cz;
            double cos = Math.cos(p.roll), sin = Math.sin(p.roll);
            double s = p.size;
            collector.submitCustomGeometry(identity, "particle_translucent(" + sprite(p) + ")", (pose, sink) -> {
                float[] out = new float[3];
                double[][] corners = {{1, -1, 1, 1}, {1, 1, 1, 0}, {-1, 1, 0, 0}, {-1, -1, 0, 1}};
                for (double[] c : corners) {
                    double a = c[0] * cos - c[1] * sin, u = c[0] * sin + c[1] * cos;
                    pose.transformPosition((float) (px + (b[0] * a + b[3] * u) * s),
                            (float) (py + (b[1] * a + b[4] * u) * s), (float) (pz + (b[2] * a + b[5] * u) * s), out);
                    sink.vertex(out[0], out[1], out[2], argb, (float) c[2], (float) c[3], 0, FULL_BRIGHT, 0, 1, 0);
                }
            });
        }
    }

    private static int argb(double a, double r, double g, double b) {
        return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
    }

    private static int channel(double v) {
        return (int) Math.round(Math.max(0, Math.min(1, v)) * 255);
    }

    /**
     * The level around a particle as the block shapes tell it: a fall is stopped on the top of a block's
     * collision shape it passes (the particle is then on the ground); sideways moves pass freely, and an
     * unloaded chunk is open air. The block shapes tell nothing of fluids, so no particle is ever in one.
     */
    private static final class Ground implements BuiltinParticle.Surroundings {
        private final BlockShapes shapes;

        Ground(BlockShapes shapes) {
            this.shapes = shapes;
        }

        @Override
        public boolean move(double x, double y, double z, double dx, double dy, double dz, double[] out) {
            double nx = x + dx, ny = y + dy, nz = z + dz;
            out[0] = nx;
            out[1] = ny;
            out[2] = nz;
            if (dy >= 0) {
                return false;
            }
            int bx = (int) Math.floor(nx), bz = (int) Math.floor(nz);
            if (!shapes.chunkLoaded(bx, bz)) {
                return false;
            }
            for (int by = (int) Math.floor(y); by >= (int) Math.floor(ny); by--) {
                double top = shapes.collisionTop(bx, by, bz);
                if (!Double.isNaN(top) && by + top <= y && by + top >= ny) {
                    out[1] = by + top;
                    return true;
                }
            }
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
    }
}
