import dev.ostrel.client.perf.ChunkCoalesce;
import dev.ostrel.client.perf.OstrelEntityCull;
import dev.ostrel.client.perf.occlusion.CullWorld;
import dev.ostrel.client.perf.occlusion.CulledIds;
import dev.ostrel.client.perf.occlusion.OcclusionCuller;
import dev.ostrel.client.perf.occlusion.OpacityProvider;
import dev.ostrel.client.perf.occlusion.VisibilityCache;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.SplittableRandom;

/**
 * Figures for two per-frame costs on realistic sizes, each beside a baseline measured in the same run:
 * one occlusion pass over 300 entities in hilly terrain with walls (against a naive fixed-step march
 * to each box centre), and one frame of the rebuild coalescer under a stream of rebuild requests
 * (against the same stream passed through with coalescing off). Prints figures; asserts nothing.
 *
 * <p>Usage: java -cp ostrel-mod.jar:gson.jar PerfBench.java [passes]
 */
public final class PerfBench {
    private static volatile long sink;

    /** A 256 x 256 heightmap around the origin, stone below the surface, plus a few stone walls. */
    static final class Terrain implements OpacityProvider {
        final int[] height = new int[256 * 256];

        Terrain(long seed) {
            for (int x = 0; x < 256; x++) {
                for (int z = 0; z < 256; z++) {
                    double h = 62 + 6 * Math.sin(x / 17.0) + 5 * Math.cos(z / 23.0) + 3 * Math.sin((x + z) / 9.0);
                    height[x * 256 + z] = (int) h;
                }
            }
            SplittableRandom r = new SplittableRandom(seed);
            for (int w = 0; w < 12; w++) {
                int x0 = r.nextInt(40, 216);
                int z0 = r.nextInt(40, 216);
                for (int i = 0; i < 24; i++) {
                    int x = w % 2 == 0 ? x0 + i : x0;
                    int z = w % 2 == 0 ? z0 : z0 + i;
                    height[x * 256 + z] += 8;
                }
            }
        }

        @Override
        public boolean isOpaqueFullCube(int x, int y, int z) {
            int lx = x + 128;
            int lz = z + 128;
            if (lx < 0 || lz < 0 || lx >= 256 || lz >= 256) {
                return false;
            }
            return y < height[lx * 256 + lz];
        }
    }

    record Mob(int id, double x, double y, double z) implements CullWorld.Entity {
        public int tickCount() { return 10; }
        public boolean isCameraEntity() { return false; }
        public boolean isLocalPlayer() { return false; }
        public boolean glowing() { return false; }
        public boolean hasRenderer() { return true; }
        public double[] cullingBox() { return new double[] {x - 0.3, y, z - 0.3, x + 0.3, y + 1.95, z + 0.3}; }
        public boolean affectedByCulling() { return true; }
    }

    /** A naive visibility test: march from the camera to the box centre in 0.1-block steps. */
    static boolean marchVisible(OpacityProvider o, double cx, double cy, double cz, Mob m) {
        double tx = m.x();
        double ty = m.y() + 1;
        double tz = m.z();
        double dx = tx - cx;
        double dy = ty - cy;
        double dz = tz - cz;
        double len = Math.sqrt(dx * dx + dy * dy + dz * dz);
        int steps = (int) (len / 0.1);
        for (int i = 1; i < steps; i++) {
            double t = (double) i / steps;
            if (o.isOpaqueFullCube((int) Math.floor(cx + dx * t), (int) Math.floor(cy + dy * t),
                    (int) Math.floor(cz + dz * t))) {
                return false;
            }
        }
        return true;
    }

    public static void main(String[] args) {
        int passes = args.length > 0 ? Integer.parseInt(args[0]) : 400;
        Terrain terrain = new Terrain(20260703L);
        SplittableRandom r = new SplittableRandom(7);
        List<CullWorld.Entity> mobs = new ArrayList<>();
        for (int i = 0; i < 300; i++) {
            double x = r.nextDouble(-90, 90);
            double z = r.nextDouble(-90, 90);
            int h = terrain.height[((int) Math.floor(x) + 128) * 256 + (int) Math.floor(z) + 128];
            mobs.add(new Mob(i, x, h, z));
        }
        CullWorld world = new CullWorld() {
            public Object level() { return this; }
            public List<CullWorld.Entity> entities() { return mobs; }
            public OpacityProvider opacity() { return terrain; }
        };
        OcclusionCuller culler = new OcclusionCuller(new VisibilityCache());
        double camY = terrain.height[128 * 256 + 128] + 1.62;
        System.out.printf(Locale.ROOT, "perf: %d passes, 300 entities within 128 blocks, java %s%n", passes,
                Runtime.version());

        for (int round = 0; round < 2; round++) { // the first round warms the JIT up
            long t0 = System.nanoTime();
            int hidden = 0;
            for (int p = 0; p < passes; p++) {
                CulledIds ids = OstrelEntityCull.pass(culler, world, 0.5 + p * 0.01, camY, 0.5);
                hidden = ids.size();
            }
            long occl = System.nanoTime() - t0;
            long t1 = System.nanoTime();
            int marchHidden = 0;
            for (int p = 0; p < passes; p++) {
                marchHidden = 0;
                for (CullWorld.Entity e : mobs) {
                    if (!marchVisible(terrain, 0.5 + p * 0.01, camY, 0.5, (Mob) e)) {
                        marchHidden++;
                    }
                }
            }
            long march = System.nanoTime() - t1;
            sink += hidden + marchHidden;
            if (round == 1) {
                System.out.printf(Locale.ROOT, "occlusion pass (voxel walk, cache, 16 points): %8.1f us/pass, %d of 300 hidden%n",
                        occl / 1e3 / passes, hidden);
                System.out.printf(Locale.ROOT, "baseline: 0.1-block march to each centre:      %8.1f us/pass, %d of 300 hidden%n",
                        march / 1e3 / passes, marchHidden);
            }
        }

        int frames = passes * 50;
        for (int round = 0; round < 2; round++) {
            long on = coalescerFrames(frames, true);
            long off = coalescerFrames(frames, false);
            if (round == 1) {
                System.out.printf(Locale.ROOT, "coalescer frame, 240 requests (dedup on):   %8.2f us/frame%n", on / 1e3 / frames);
                System.out.printf(Locale.ROOT, "baseline: same stream passed through (off): %8.2f us/frame%n", off / 1e3 / frames);
            }
        }
        System.out.println("sink " + (sink & 1));
    }

    /** Frames of 16.7 ms on a fake clock; each sends 240 requests (a third near, the rest far, many repeats). */
    static long coalescerFrames(int frames, boolean dedup) {
        long[] now = {1_000_000_000L};
        ChunkCoalesce c = new ChunkCoalesce(() -> now[0], () -> dedup, () -> true);
        SplittableRandom r = new SplittableRandom(3);
        int[] camera = {0, 4, 0};
        long[] rebuilt = {0};
        ChunkCoalesce.Rebuild rebuild = (x, y, z) -> rebuilt[0]++;
        long t0 = System.nanoTime();
        long skipped = 0;
        for (int f = 0; f < frames; f++) {
            now[0] += 16_666_667L;
            camera[0] = f / 120;
            c.frame(camera, rebuild);
            for (int i = 0; i < 240; i++) {
                int near = i % 3 == 0 ? 3 : 12;
                int x = camera[0] + r.nextInt(-near, near + 1);
                int y = r.nextInt(0, 8);
                int z = r.nextInt(-near, near + 1);
                if (c.noteRebuildRequest(x, y, z, i % 50 == 0)) {
                    skipped++;
                }
            }
        }
        long took = System.nanoTime() - t0;
        sink += skipped + rebuilt[0];
        return took;
    }
}
