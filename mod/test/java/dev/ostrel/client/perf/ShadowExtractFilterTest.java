package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;

/** The shadow extract filter: the pass radius and the box test around the camera. */
class ShadowExtractFilterTest {
    record E(boolean exempt, double x, double y, double z, double minX, double minY, double minZ,
             double maxX, double maxY, double maxZ) implements ShadowExtractFilter.Caster {}

    static E at(double x, double y, double z, boolean exempt) {
        return new E(exempt, x, y, z, x - 0.3, y, z - 0.3, x + 0.3, y + 1.8, z + 0.3);
    }

    @AfterEach
    void noFilter() {
        ShadowExtractFilter.beginPass();
    }

    @Test
    void theRadiusFollowsTheMultipliersAndStopsAtTheRenderDistance() {
        // render multiplier, entity multiplier, half plane, render distance (chunks), radius
        double[][] cases = {
            {1, 1, 160, 12, 160},      // an entity multiplier of exactly 1 leaves the render multiplier alone
            {0.5, 0.5, 160, 12, 40},
            {0.5, -1, 160, 12, 80},    // negative: the render multiplier alone
            {-1, 0.5, 160, 12, -1},    // negative render multiplier: no filtering
            {1, 1, 192, 12, -1},       // at the render distance
            {1, 1, 256, 12, -1},       // beyond it
            {1, 0, 160, 12, -1},       // no radius
        };
        for (double[] c : cases) {
            assertEquals(c[4], ShadowExtractFilter.radiusFor(c[0], c[1], c[2], (int) c[3]), 1e-9, java.util.Arrays.toString(c));
        }
    }

    @Test
    void entitiesOutsideTheGrownBoxAreRejectedAndExemptOnesNever() {
        ShadowExtractFilter.beginExtraction(32, true);
        assertEquals(32, ShadowExtractFilter.cullRadius());
        // entity, rejected (camera at 0, 64, 0)
        Object[][] cases = {
            {at(10, 64, 10, false), false},
            {at(39.5, 64, 0, false), false},   // 39.5 - 0.3 - 8 < 32: the margin keeps it
            {at(43, 64, 0, false), true},      // 43 - 2 - 8 > 32: the degenerate half-size, not the thin box
            {at(0, 64, -200, false), true},
            {at(0, 200, 0, false), true},
            {at(500, 64, 500, true), false},   // a player far outside still casts
        };
        for (Object[] c : cases) {
            assertEquals(c[1], ShadowExtractFilter.rejectedByShadowBox((E) c[0], 0, 64, 0), c[0].toString());
        }
        // a large box reaching into the cube is kept though its position is far
        E wide = new E(false, 60, 64, 0, 20, 64, -1, 100, 66, 1);
        assertEquals(false, ShadowExtractFilter.rejectedByShadowBox(wide, 0, 64, 0));
    }

    @Test
    void nothingIsRejectedWithTheSwitchOffOrWithoutARadius() {
        E far = at(0, 64, -500, false);
        ShadowExtractFilter.beginExtraction(-1);
        assertEquals(false, ShadowExtractFilter.rejectedByShadowBox(far, 0, 64, 0));
        ShadowExtractFilter.beginExtraction(32, false);
        assertEquals(false, ShadowExtractFilter.rejectedByShadowBox(far, 0, 64, 0));
    }
}
