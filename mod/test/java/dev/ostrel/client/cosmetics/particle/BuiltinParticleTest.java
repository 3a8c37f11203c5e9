package dev.ostrel.client.cosmetics.particle;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.cosmetics.particle.BuiltinParticle.Surroundings;
import dev.ostrel.client.cosmetics.particle.BuiltinParticle.Type;
import java.util.SplittableRandom;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class BuiltinParticleTest {
    /** A floor whose top is at y 64; water or another fluid fills everything below y 70 when asked. */
    static Surroundings floor(boolean water, boolean fluid) {
        return new Surroundings() {
            @Override
            public boolean move(double x, double y, double z, double dx, double dy, double dz, double[] out) {
                out[0] = x + dx;
                out[2] = z + dz;
                double ny = y + dy;
                boolean landed = dy < 0 && ny <= 64;
                out[1] = landed ? 64 : ny;
                return landed;
            }

            @Override
            public boolean underWater(double x, double y, double z) {
                return water && y < 70;
            }

            @Override
            public boolean inFluid(double x, double y, double z) {
                return fluid && y < 70;
            }
        };
    }

    static BuiltinParticle at(Type t, double y, Surroundings s, double[] camera, long seed) {
        return new BuiltinParticle(t, 0.5, y, 0.5, 0, 0, 0, s, () -> camera, new SplittableRandom(seed));
    }

    @ParameterizedTest
    @CsvSource({"-1, 1", "4, 1", "9, 1", "0.5, 0", "0.1, 0", "2.25, 0.25", "1.375, 0.0625"})
    void theCameraFadeIsFullFromTwoBlocksAndGoneWithinHalfASquareBlock(double d2, double expected) {
        double[] cam = d2 < 0 ? null : new double[] {0, 0, 0};
        assertEquals(expected, CameraFade.factor(cam, Math.sqrt(Math.max(0, d2)), 0, 0), 1e-12);
    }

    @ParameterizedTest
    @CsvSource({"DROPLET, 14, 23", "SPARK, 10, 21", "MOTE, 22, 41", "PUFF, 12, 19"})
    void everyTypeLivesItsDrawnLifetimeAndNoLonger(Type type, int min, int max) {
        int shortest = Integer.MAX_VALUE, longest = 0;
        for (long seed = 0; seed < 300; seed++) {
            BuiltinParticle p = at(type, 200, Surroundings.OPEN, null, seed);
            shortest = Math.min(shortest, p.lifetime);
            longest = Math.max(longest, p.lifetime);
            int ticks = 0;
            while (!p.removed() && ticks < 100) {
                p.tick();
                ticks++;
            }
            assertTrue(ticks <= p.lifetime + 1, type + " outlived its lifetime " + p.lifetime + ": " + ticks);
        }
        assertEquals(min, shortest);
        assertEquals(max, longest);
    }

    @Test
    void dropletsFallAndEndOnTheGroundOrInWaterSparksInAnyFluid() {
        BuiltinParticle d = at(Type.DROPLET, 64.3, floor(false, false), null, 1);
        d.tick();
        assertFalse(d.removed(), "still falling");
        assertTrue(d.vy < 0);
        for (int i = 0; i < 10 && !d.removed(); i++) {
            d.tick();
        }
        assertTrue(d.removed(), "landed");

        BuiltinParticle wet = at(Type.DROPLET, 66, floor(true, true), null, 1);
        wet.tick();
        assertTrue(wet.removed(), "below the water surface");
        BuiltinParticle spark = at(Type.SPARK, 66, floor(false, true), null, 1);
        spark.tick();
        assertTrue(spark.removed(), "a spark dies in any fluid");
        BuiltinParticle driftingMote = at(Type.MOTE, 64.001, floor(false, true), null, 1);
        driftingMote.tick();
        assertFalse(driftingMote.removed(), "motes do not collide");
    }

    @Test
    void puffsGrowAndFadeMotesFadeInAndSparksCoolDown() {
        BuiltinParticle puff = at(Type.PUFF, 100, Surroundings.OPEN, null, 3);
        puff.tick();
        double size = puff.size, alpha = puff.alpha;
        puff.tick();
        assertTrue(puff.size > size && puff.alpha < alpha);
        assertTrue(puff.y > 100, "puffs rise");

        BuiltinParticle mote = at(Type.MOTE, 100, Surroundings.OPEN, null, 3);
        assertEquals(0, mote.alpha);
        mote.tick();
        double early = mote.alpha;
        for (int i = 0; i < 8; i++) {
            mote.tick();
        }
        assertTrue(mote.alpha > early, "fades in over its first 15 percent");

        BuiltinParticle spark = at(Type.SPARK, 100, Surroundings.OPEN, null, 3);
        spark.tick();
        double g = spark.green;
        for (int i = 0; i < 5; i++) {
            spark.tick();
        }
        assertTrue(spark.green < g, "sparks cool from yellow to red");
        assertTrue(spark.fullBright && !puff.fullBright);
    }

    @Test
    void aParticleAtTheCameraIsInvisibleAndDropletsAndPuffsThenGo() {
        double[] cam = {0.5, 100, 0.5};
        BuiltinParticle puff = at(Type.PUFF, 100, Surroundings.OPEN, cam, 5);
        puff.tick();
        assertTrue(puff.removed(), "alpha under 0.02 removes a puff");
        BuiltinParticle mote = at(Type.MOTE, 100, Surroundings.OPEN, cam, 5);
        mote.tick();
        assertEquals(0, mote.alpha, 1e-12);
        assertFalse(mote.removed(), "a mote only hides");
    }
}
