package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.perf.occlusion.CullWorld;
import dev.ostrel.client.perf.occlusion.CulledIds;
import dev.ostrel.client.perf.occlusion.OcclusionCuller;
import dev.ostrel.client.perf.occlusion.OpacityProvider;
import dev.ostrel.client.perf.occlusion.VisibilityCache;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The occlusion tester over a synthetic voxel grid: a stone wall at z = 10 in front of a camera at the origin. */
class OcclusionTest {
    /** Solid blocks by packed coordinate. */
    static final class Grid implements OpacityProvider {
        final Set<Long> solid = new HashSet<>();

        static long key(int x, int y, int z) {
            return ((long) x & 0xFFFFF) << 40 | ((long) y & 0xFFFFF) << 20 | ((long) z & 0xFFFFF);
        }

        Grid wall(int z, int from, int to) {
            for (int x = from; x <= to; x++) {
                for (int y = from; y <= to; y++) {
                    solid.add(key(x, y, z));
                }
            }
            return this;
        }

        Grid hole(int x, int y, int z) {
            solid.remove(key(x, y, z));
            return this;
        }

        @Override
        public boolean isOpaqueFullCube(int x, int y, int z) {
            return solid.contains(key(x, y, z));
        }
    }

    private final VisibilityCache cache = new VisibilityCache();
    private final OcclusionCuller culler = new OcclusionCuller(cache);

    private boolean visible(Grid g, double[] box, double cx, double cy, double cz) {
        culler.bind(g);
        cache.reset((int) Math.floor(cx), (int) Math.floor(cy), (int) Math.floor(cz));
        return culler.isVisible(box[0], box[1], box[2], box[3], box[4], box[5], cx, cy, cz);
    }

    /** A zombie-sized box standing at (x, 0, z). */
    private static double[] mob(double x, double z) {
        return new double[] {x - 0.3, 0, z - 0.3, x + 0.3, 1.95, z + 0.3};
    }

    @Test
    void anEntityBehindAOneBlockWallIsHidden() {
        assertFalse(visible(new Grid().wall(10, -20, 20), mob(0.5, 14.5), 0.5, 1.6, 0.5));
    }

    /** Through the wall run the lines to the centre (0, 1) and the two upper near-face corners; elsewhere a gap shows nothing. */
    @ParameterizedTest(name = "gap at {0},{1} -> visible {2}")
    @CsvSource({"0, 1, true", "-1, 2, true", "1, 2, true", "5, 5, false", "0, 4, false"})
    void aOneBlockGapOnTheLineToAnyFeaturePointMakesItVisible(int gx, int gy, boolean seen) {
        Grid g = new Grid().wall(10, -20, 20).hole(gx, gy, 10);
        assertEquals(seen, visible(g, mob(0.5, 14.5), 0.5, 1.6, 0.5));
    }

    @Test
    void aCameraInsideTheInflatedBoxAlwaysSeesIt() {
        Grid g = new Grid().wall(10, -20, 20);
        // inside the box once grown by half a block, even with a wall between camera and centre
        assertTrue(visible(g, new double[] {0, 0, 10.2, 1, 2, 11}, 0.5, 1.0, 9.8));
    }

    @Test
    void smallBoxesMarkTheirVoxelsHiddenWhileLargeOnesTakeTheTracePathOnly() {
        Grid g = new Grid().wall(10, -40, 40);
        assertFalse(visible(g, mob(0.5, 14.5), 0.5, 1.6, 0.5));
        assertEquals(VisibilityCache.HIDDEN, cache.get(0, 1, 14), "a small box caches its hidden voxels");
        long traces = culler.traces();
        culler.bind(g);
        assertFalse(culler.isVisible(0.2, 0, 14.2, 0.8, 1.9, 14.8, 0.5, 1.6, 0.5));
        assertEquals(traces, culler.traces(), "a second box over cached hidden voxels needs no trace");

        double[] big = {-20, 0, 12, 20, 20, 20}; // 42 x 22 x 10 voxels once inflated: over 4096
        assertFalse(visible(g, big, 0.5, 1.6, 0.5));
        assertEquals(VisibilityCache.UNKNOWN, cache.get(0, 5, 15), "a large box never writes the cache");
    }

    @Test
    void aClearTraceMarksItsTrailVisibleForLaterBoxes() {
        Grid g = new Grid();
        assertTrue(visible(g, mob(0.5, 6.5), 0.5, 1.6, 0.5));
        assertEquals(VisibilityCache.VISIBLE, cache.get(0, 1, 3));
        assertEquals(VisibilityCache.VISIBLE, cache.get(500, 0, 0), "outside the cube reads visible");
    }

    @Test
    void aFailingOpacitySourceAnswersVisible() {
        OpacityProvider broken = (x, y, z) -> {
            throw new IllegalStateException("chunk gone");
        };
        culler.bind(broken);
        cache.reset(0, 1, 0);
        assertTrue(culler.isVisible(0, 0, 14, 1, 2, 15, 0.5, 1.6, 0.5));
    }

    record E(int id, int tickCount, boolean isCameraEntity, boolean isLocalPlayer, boolean glowing,
             boolean hasRenderer, double[] cullingBox, double x, double y, double z, boolean affectedByCulling)
            implements CullWorld.Entity {
        static E at(int id, double x, double z) {
            return new E(id, 5, false, false, false, true, mob(x, z), x, 0, z, true);
        }
    }

    @Test
    void thePassCullsOnlyWhatNoKeepRuleSaves() {
        Grid g = new Grid().wall(10, -40, 40);
        List<CullWorld.Entity> entities = List.of(
                E.at(1, 0.5, 14.5),
                new E(2, 0, false, false, false, true, mob(1.5, 14.5), 1.5, 0, 14.5, true),
                new E(3, 5, false, true, false, true, mob(2.5, 14.5), 2.5, 0, 14.5, true),
                new E(4, 5, false, false, true, true, mob(3.5, 14.5), 3.5, 0, 14.5, true),
                new E(5, 5, true, false, false, true, mob(4.5, 14.5), 4.5, 0, 14.5, true),
                new E(6, 5, false, false, false, true, mob(0.5, 129.5), 0.5, 0, 129.5, true),
                new E(7, 5, false, false, false, true, new double[] {-30, 0, 12, 30, 2, 13}, 0, 0, 12.5, true),
                new E(8, 5, false, false, false, true, null, -3.5, 0, 16, true),
                new E(9, 5, false, false, false, false, mob(5.5, 14.5), 5.5, 0, 14.5, true),
                new E(10, 5, false, false, false, true, mob(6.5, 14.5), 6.5, 0, 14.5, false),
                new E(11, 5, false, false, false, true, new double[] {Double.NaN, 0, 0, 1, 1, 1}, 0, 0, 14, true),
                E.at(12, 0.5, 6.5));
        CullWorld world = new CullWorld() {
            @Override
            public Object level() {
                return this;
            }

            @Override
            public List<CullWorld.Entity> entities() {
                return entities;
            }

            @Override
            public OpacityProvider opacity() {
                return g;
            }
        };
        CulledIds ids = OstrelEntityCull.pass(culler, world, 0.5, 1.6, 0.5);
        for (int id = 1; id <= 12; id++) {
            assertEquals(id == 1 || id == 8, ids.contains(id), "entity " + id);
        }
        assertEquals(2, ids.size());
    }

    @Test
    void theCulledSetFindsEveryIdItHoldsAndNoOther() {
        int[] ids = new int[300];
        for (int i = 0; i < ids.length; i++) {
            ids[i] = i * 7919 - 1000;
        }
        CulledIds set = CulledIds.of(ids, ids.length);
        for (int id : ids) {
            assertTrue(set.contains(id));
        }
        assertFalse(set.contains(1));
        assertFalse(set.contains(-1));
        assertFalse(CulledIds.EMPTY.contains(0));
    }
}
