package dev.ostrel.client.cosmetics.particle;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.bedrock.RecordingCollector;
import dev.ostrel.client.platform.BlockShapes;
import dev.ostrel.client.platform.CustomGeometry;
import dev.ostrel.client.platform.RenderSubmission;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class ParticleFieldTest {
    /** A level of one block column at x 0, z 0: a block at y 63 whose shape's top is `top` (NaN: air). */
    static final class Column implements BlockShapes {
        double top = 1;
        Object key = "overworld";

        @Override
        public Object levelKey() {
            return key;
        }

        @Override
        public boolean chunkLoaded(int blockX, int blockZ) {
            return true;
        }

        @Override
        public double collisionTop(int x, int y, int z) {
            return x == 0 && y == 63 && z == 0 ? top : Double.NaN;
        }
    }

    private static RenderSubmission.LevelFrame frame(RecordingCollector collector) {
        return new RenderSubmission.LevelFrame() {
            @Override
            public double cameraX() {
                return 0;
            }

            @Override
            public double cameraY() {
                return 66;
            }

            @Override
            public double cameraZ() {
                return 4;
            }

            @Override
            public float partialTick() {
                return 0;
            }

            @Override
            public CustomGeometry.Collector collector() {
                return collector;
            }
        };
    }

    @AfterEach
    void forgetTheField() {
        Particles.useField(null);
        CameraAccess.clear();
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"brunde:droplet,DROPLET", "brunde:spark,SPARK", "brunde:mote,MOTE", "brunde:puff,PUFF",
            "minecraft:flame,", "brunde:ember,", "spark,"})
    void onlyTheModsOwnTypesAreKept(String id, BuiltinParticle.Type expected) {
        assertEquals(expected, ParticleField.typeOf(id));
        ParticleField field = new ParticleField(new Column(), () -> true, 1);
        field.addParticle(id, 0.5, 70, 0.5, 0, 0, 0);
        assertEquals(expected == null ? 0 : 1, field.size());
    }

    @ParameterizedTest(name = "slab top {0}")
    @CsvSource({"1, 64", "0.5, 63.5"})
    void aFallingSparkStopsOnTheTopOfTheShapeBelowAndIsGone(double top, double landsAt) {
        Column level = new Column();
        level.top = top;
        ParticleField field = new ParticleField(level, () -> true, 2);
        field.addParticle("brunde:spark", 0.5, landsAt + 0.01, 0.5, 0, -0.2, 0);
        field.addParticle("brunde:spark", 5.5, landsAt + 0.01, 5.5, 0, -0.2, 0);
        field.tick();
        assertEquals(1, field.size(), "the spark over the block landed; the one over open air falls on");
    }

    @Test
    void outOfALevelOrInAnotherOneTheFieldEmpties() {
        Column level = new Column();
        boolean[] inLevel = {true};
        ParticleField field = new ParticleField(level, () -> inLevel[0], 3);
        Particles.useField(field);
        assertTrue(Particles.add("brunde:mote", 0.5, 80, 0.5, 0, 0, 0));
        assertEquals(1, field.size());
        level.key = "nether";
        field.tick();
        assertEquals(0, field.size(), "another dimension drops what flew in the last one");

        Particles.add("brunde:mote", 0.5, 80, 0.5, 0, 0, 0);
        inLevel[0] = false;
        assertNull(Particles.level(), "no level to spawn into");
        field.tick();
        assertEquals(0, field.size());
    }

    @Test
    void aSpawnAtTheCameraTheLevelFrameReportedIsRefused() {
        ParticleField field = new ParticleField(new Column(), () -> true, 4);
        Particles.useField(field);
        CameraAccess.set(0, 66, 4);
        assertEquals(false, Particles.add("brunde:puff", 0, 66, 3, 0, 0, 0), "a block from the camera");
        assertEquals(true, Particles.add("brunde:puff", 0, 66, 2.7, 0, 0, 0), "1.3 blocks away");
        assertEquals(1, field.size());
    }

    @Test
    void eachParticleIsOneCameraFacingQuadAroundItsPlaceUnderItsSprite() {
        ParticleField field = new ParticleField(new Column(), () -> true, 5);
        field.addParticle("brunde:mote", 0.5, 70, 0.5, 0, 0, 0);
        RecordingCollector drawn = new RecordingCollector();
        field.draw(frame(drawn));
        assertEquals(List.of(), drawn.submissions(), "a newborn mote is still invisible (alpha 0)");
        field.tick();
        field.tick();
        drawn = new RecordingCollector();
        field.draw(frame(drawn));
        assertEquals(1, drawn.submissions().size());
        RecordingCollector.Submission s = drawn.submissions().get(0);
        assertEquals("particle_translucent(brunde:textures/particle/mote_0.png)", s.renderType());
        assertEquals(4, s.vertices().size());
        float cx = 0, cy = 0, cz = 0;
        for (RecordingCollector.Vertex v : s.vertices()) {
            cx += v.x() / 4;
            cy += v.y() / 4;
            cz += v.z() / 4;
            assertEquals(s.vertices().get(0).z(), v.z(), 1e-5, "the quad faces the camera (default basis): flat in z");
        }
        assertEquals(0.5, cx, 0.05, "centred on the mote, relative to the camera");
        assertEquals(4, cy, 0.05);
        assertEquals(-3.5, cz, 0.05);
    }

    @Test
    void theQuadTurnsWithTheCamera() {
        ParticleField field = new ParticleField(new Column(), () -> true, 6);
        field.addParticle("brunde:mote", 0.5, 70, 0.5, 0, 0, 0);
        field.tick();
        field.tick();
        // The camera turned a quarter to look west: its left is south, so the quad stands across the x axis.
        CameraAccess.setRotation(0, Math.sqrt(0.5), 0, Math.sqrt(0.5));
        RecordingCollector drawn = new RecordingCollector();
        field.draw(frame(drawn));
        RecordingCollector.Submission s = drawn.submissions().get(0);
        float minZ = Float.MAX_VALUE, maxZ = -Float.MAX_VALUE;
        for (RecordingCollector.Vertex v : s.vertices()) {
            assertEquals(s.vertices().get(0).x(), v.x(), 1e-5, "flat in x: it faces the camera looking west");
            minZ = Math.min(minZ, v.z());
            maxZ = Math.max(maxZ, v.z());
        }
        assertTrue(maxZ - minZ > 0.01, "and spread along z, the camera's left and right");
        // Its corners go round counter-clockwise seen from the camera: the front faces east, back at the camera.
        RecordingCollector.Vertex a = s.vertices().get(0), b = s.vertices().get(1), c = s.vertices().get(2);
        double e1y = b.y() - a.y(), e1z = b.z() - a.z(), e2y = c.y() - b.y(), e2z = c.z() - b.z();
        assertTrue(e1y * e2z - e1z * e2y > 0, "the quad's front is toward the camera");
        // u grows toward the camera's right (north here), so the sprite is not mirrored.
        RecordingCollector.Vertex highU = a.u() > c.u() ? a : c, lowU = a.u() > c.u() ? c : a;
        assertTrue(highU.z() < lowU.z(), "the sprite's right side on the camera's right");
    }

    @ParameterizedTest(name = "{0} at {1} of its life: sprite {2}")
    @CsvSource({"SPARK, 0, 0", "SPARK, 1, 1", "PUFF, 1, 1", "MOTE, 1, 0", "DROPLET, 0, 0"})
    void theSpriteFollowsTheAge(BuiltinParticle.Type type, double progress, int index) {
        BuiltinParticle p = new BuiltinParticle(type, 0, 100, 0, 0, 0, 0, null, null, new java.util.SplittableRandom(1));
        p.age = (int) Math.round(progress * p.lifetime);
        assertEquals("brunde:textures/particle/" + type.name().toLowerCase(java.util.Locale.ROOT) + "_" + index
                + ".png", ParticleField.sprite(p));
    }
}
