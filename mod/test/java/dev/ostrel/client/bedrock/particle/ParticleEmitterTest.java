package dev.ostrel.client.bedrock.particle;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.bedrock.BedrockSamples;
import dev.ostrel.client.bedrock.RecordingCollector;
import dev.ostrel.client.molang.MolangLibrary;
import dev.ostrel.client.molang.MolangParser;
import dev.ostrel.client.molang.MolangSymbols;
import dev.ostrel.client.platform.CustomGeometry;
import java.util.ArrayList;
import java.util.List;
import java.util.SplittableRandom;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class ParticleEmitterTest {
    private final MolangParser molang = new MolangParser(new MolangSymbols(), MolangLibrary.standard());

    private ParticleEmitter emitter(String components, long seed) {
        ParticleEffect fx = BedrockParticleParser.parse(ParticleFormatTest.effect(components), "fx.json", molang);
        ParticleEmitter e = new ParticleEmitter(fx, molang.newScope());
        e.setRandom(new SplittableRandom(seed));
        e.start();
        return e;
    }

    private ParticleEmitter sample(String file, long seed) {
        ParticleEffect fx = BedrockParticleParser.parse(BedrockSamples.read(file), file, molang);
        ParticleEmitter e = new ParticleEmitter(fx, molang.newScope());
        e.setRandom(new SplittableRandom(seed));
        e.start();
        return e;
    }

    @Test
    void steadyRateCarriesItsFractionAndTheNinthParticleComesOnTick21() {
        ParticleEmitter e = emitter("\"emitter_rate_steady\":{\"spawn_rate\":9,\"max_particles\":50},"
                + "\"particle_lifetime_expression\":{\"max_lifetime\":100}", 1);
        List<Integer> counts = new ArrayList<>();
        for (int t = 1; t <= 21; t++) {
            e.tick();
            counts.add(e.count());
        }
        assertEquals(2, counts.get(4), "0.45 per tick: two after five ticks");
        assertEquals(8, counts.get(19), "the sum after 20 ticks falls just short of 9");
        assertEquals(9, counts.get(20));
    }

    @Test
    void instantBurstExpiresAfterItsActiveTimeAndFinishesWithItsLastParticle() {
        ParticleEmitter e = emitter("\"emitter_rate_instant\":{\"num_particles\":6},"
                + "\"emitter_lifetime_once\":{\"active_time\":0.35},"
                + "\"particle_lifetime_expression\":{\"max_lifetime\":\"0.5 + v.particle_random_1\"}", 7);
        assertEquals(6, e.count(), "spawned on start");
        double longest = 0;
        for (int i = 0; i < 6; i++) {
            longest = Math.max(longest, e.lifetime(i));
        }
        int lastTick = (int) Math.ceil(longest / 0.05 - 1e-9);
        for (int t = 1; t < lastTick; t++) {
            e.tick();
            assertFalse(e.finished(), "tick " + t + ": particles still live");
            assertTrue(e.count() > 0 && e.count() <= 6, "an instant rate never spawns again");
        }
        e.tick();
        assertEquals(0, e.count());
        assertTrue(e.finished(), "finished on the tick the last particle dies");
        assertEquals(ParticleEmitter.State.DEAD, e.state());
        e.tick();
        assertEquals(ParticleEmitter.State.DEAD, e.state(), "a dead emitter ignores ticks");

        // With a steady rate the expiry shows as the end of spawning: 7 ticks of 0.05 reach 0.35.
        ParticleEmitter steady = emitter("\"emitter_rate_steady\":{\"spawn_rate\":20,\"max_particles\":50},"
                + "\"emitter_lifetime_once\":{\"active_time\":0.35},"
                + "\"particle_lifetime_expression\":{\"max_lifetime\":100}", 7);
        steady.tick(6);
        assertEquals(6, steady.count());
        steady.tick(5);
        assertEquals(6, steady.count(), "expired on tick 7, before its spawn");
        assertFalse(steady.finished());

        ParticleEmitter killed = emitter("\"emitter_rate_steady\":{\"spawn_rate\":20}", 7);
        killed.tick(3);
        killed.kill();
        assertEquals(ParticleEmitter.State.ACTIVE, killed.state(), "killed with live particles: they finish first");
        killed.tick(30);
        assertTrue(killed.finished());
    }

    @Test
    void fullPoolStopsSpawningAndResumesWithoutABurst() {
        ParticleEmitter e = emitter("\"emitter_rate_steady\":{\"spawn_rate\":200,\"max_particles\":26},"
                + "\"particle_lifetime_expression\":{\"max_lifetime\":1}", 3);
        assertEquals(26, e.capacity());
        int max = 0;
        int previous = 0;
        for (int t = 0; t < 60; t++) {
            e.tick();
            max = Math.max(max, e.count());
            assertTrue(e.count() - previous <= 10, "at most one tick's share (10) at once");
            previous = e.count();
        }
        assertEquals(26, max);
    }

    @Test
    void loopingLifetimeStartsANewCycleWithNewRandomsAndSleepsWhenAsked() {
        ParticleEmitter e = emitter("\"emitter_lifetime_looping\":{\"active_time\":2}", 5);
        double first = e.queries().get(ParticleQueries.EMITTER_RANDOM_1);
        e.tick(39);
        assertEquals(first, e.queries().get(ParticleQueries.EMITTER_RANDOM_1));
        e.tick();
        assertNotEquals(first, e.queries().get(ParticleQueries.EMITTER_RANDOM_1), "new cycle after 40 ticks");
        assertEquals(0, e.emitterAge(), 1e-12);

        ParticleEmitter s = emitter("\"emitter_lifetime_looping\":{\"active_time\":0.5,\"sleep_time\":0.25}", 5);
        s.tick(10);
        assertEquals(ParticleEmitter.State.SLEEPING, s.state());
        s.tick(5);
        assertEquals(ParticleEmitter.State.ACTIVE, s.state());

        ParticleEmitter x = emitter("\"emitter_rate_steady\":{\"spawn_rate\":20},"
                + "\"emitter_lifetime_expression\":{\"activation_expression\":\"v.on\",\"expiration_expression\":\"v.off\"}"
                + ",\"particle_lifetime_expression\":{\"max_lifetime\":100}", 5);
        x.tick(5);
        assertEquals(0, x.count(), "not activated");
        x.scope().setVariable("on", 1);
        x.tick(5);
        assertEquals(5, x.count());
        x.scope().setVariable("off", 1);
        x.tick();
        assertFalse(x.finished(), "expired but particles live");
        x.clear();
        assertTrue(x.finished());
        assertEquals(ParticleEmitter.State.DEAD, x.state());
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiterString = " | ", quoteCharacter = '`', textBlock = """
            sphere | `"emitter_shape_sphere":{"radius":1.5,"offset":[1,2,3]}` | SPHERE
            sphere surface | `"emitter_shape_sphere":{"radius":1.5,"offset":[1,2,3],"surface_only":true}` | SPHERE_SURFACE
            box | `"emitter_shape_box":{"half_dimensions":[0.5,1,2],"offset":[1,2,3]}` | BOX
            box surface | `"emitter_shape_box":{"half_dimensions":[0.5,1,2],"offset":[1,2,3],"surface_only":1}` | BOX_SURFACE
            entity box | `"emitter_shape_entity_aabb":{"offset":[1,2,3]}` | ENTITY
            disc | `"emitter_shape_disc":{"radius":1.5,"offset":[1,2,3],"plane_normal":[0,0,2]}` | DISC
            disc surface | `"emitter_shape_disc":{"radius":1.5,"offset":[1,2,3],"plane_normal":"x","surface_only":true}` | DISC_SURFACE
            point | `"emitter_shape_point":{"offset":[1,2,3]}` | POINT
            """)
    void spawnPointsStayInsideTheirShape(String name, String shape, String kind) {
        for (long seed = 0; seed < 40; seed++) {
            ParticleEmitter e = emitter("\"emitter_rate_instant\":{\"num_particles\":50}," + shape, seed);
            assertEquals(50, e.count());
            for (int i = 0; i < e.count(); i++) {
                double x = e.x(i) - 1;
                double y = e.y(i) - 2;
                double z = e.z(i) - 3;
                double r = Math.sqrt(x * x + y * y + z * z);
                String at = name + " seed " + seed + ": (" + x + ", " + y + ", " + z + ")";
                double eps = 1e-9;
                switch (kind) {
                    case "SPHERE" -> assertTrue(r <= 1.5 + eps, at);
                    case "SPHERE_SURFACE" -> assertEquals(1.5, r, 1e-9, at);
                    case "BOX" -> assertTrue(Math.abs(x) <= 0.5 + eps && Math.abs(y) <= 1 + eps
                            && Math.abs(z) <= 2 + eps, at);
                    case "BOX_SURFACE" -> {
                        assertTrue(Math.abs(x) <= 0.5 + eps && Math.abs(y) <= 1 + eps && Math.abs(z) <= 2 + eps, at);
                        assertTrue(Math.abs(Math.abs(x) - 0.5) < eps || Math.abs(Math.abs(y) - 1) < eps
                                || Math.abs(Math.abs(z) - 2) < eps, at);
                    }
                    case "ENTITY" -> assertTrue(Math.abs(x) <= 0.3 + eps && Math.abs(y) <= 0.9 + eps
                            && Math.abs(z) <= 0.3 + eps, at);
                    case "DISC" -> assertTrue(Math.abs(z) < eps && r <= 1.5 + eps, at);
                    case "DISC_SURFACE" -> {
                        assertTrue(Math.abs(x) < eps, at);
                        assertEquals(1.5, r, 1e-9, at);
                    }
                    default -> assertTrue(r < eps, at);
                }
            }
        }
    }

    @Test
    void speedDirectionsAndMotion() {
        ParticleEmitter point = emitter("\"emitter_rate_instant\":{\"num_particles\":3},\"emitter_shape_point\":{},"
                + "\"particle_initial_speed\":4", 1);
        assertEquals(0, point.velocityX(0) + point.velocityY(0) + point.velocityZ(0), "a point has no outward direction");

        ParticleEmitter sphere = emitter("\"emitter_rate_instant\":{\"num_particles\":3},"
                + "\"emitter_shape_sphere\":{\"radius\":1,\"surface_only\":true},\"particle_initial_speed\":2", 1);
        assertEquals(2 * sphere.x(0), sphere.velocityX(0), 1e-9, "speed 2 along the outward direction");
        ParticleEmitter up = emitter("\"emitter_rate_instant\":{\"num_particles\":3},"
                + "\"emitter_shape_sphere\":{\"radius\":1,\"surface_only\":true},\"particle_initial_speed\":[0,1,0]", 1);
        assertEquals(0, up.velocityX(0), 1e-12);
        assertEquals(1, up.velocityY(0), 1e-12);

        ParticleEmitter fall = emitter("\"emitter_rate_instant\":{\"num_particles\":1},"
                + "\"particle_motion_dynamic\":{\"linear_acceleration\":[0,-10,0]},"
                + "\"particle_lifetime_expression\":{\"max_lifetime\":5}", 1);
        fall.tick();
        assertEquals(-0.5, fall.velocityY(0), 1e-12);
        assertEquals(-0.025, fall.y(0), 1e-12, "semi-implicit Euler");

        ParticleEmitter killed = emitter("\"emitter_rate_instant\":{\"num_particles\":1},"
                + "\"particle_initial_speed\":[0,-1,0],\"particle_kill_plane\":[0,1,0,0],"
                + "\"particle_lifetime_expression\":{\"max_lifetime\":5}", 1);
        killed.tick();
        assertEquals(0, killed.count(), "below the plane y = 0 in emitter space");

        ParticleEmitter zero = emitter("\"emitter_rate_instant\":{\"num_particles\":2},"
                + "\"particle_lifetime_expression\":{\"max_lifetime\":\"math.sqrt(-1)\"}", 1);
        assertEquals(0, zero.lifetime(0), "a NaN lifetime becomes 0");
        zero.tick();
        assertEquals(0, zero.count(), "lifetime 0 dies on its first update");
    }

    @Test
    void flipbookFramesAndLocalSpaceFollowTheEmitter() {
        ParticleEmitter e = emitter("\"emitter_rate_instant\":{\"num_particles\":1},"
                + "\"particle_lifetime_expression\":{\"max_lifetime\":2},"
                + "\"particle_appearance_billboard\":{\"size\":[1,1],\"uv\":{\"texture_width\":16,\"texture_height\":64,"
                + "\"flipbook\":{\"size_UV\":[16,16],\"step_UV\":[0,16],\"max_frame\":4,\"stretch_to_lifetime\":true}}}",
                1);
        e.tick(24);
        ParticleAppearance a = new ParticleAppearance();
        e.appearance(0, 0, a);
        assertEquals(1.2, a.age, 1e-9);
        assertEquals(32 / 64.0, a.v0, 1e-9, "frame 2 at age 1.2 of 2 s");

        double[] pos = {0, 0, 0};
        ParticleEmitter local = emitter("\"emitter_rate_instant\":{\"num_particles\":1},\"emitter_local_space\":"
                + "{\"position\":true},\"particle_lifetime_expression\":{\"max_lifetime\":5}", 1);
        local.setAnchor(t -> t.setPosition(pos[0], pos[1], pos[2]));
        local.tick();
        pos[0] = 10;
        local.tick();
        double[] w = new double[3];
        local.worldPosition(0, 1, w);
        assertEquals(10, w[0], 1e-9);
        local.worldPosition(0, 0.5f, w);
        assertEquals(5, w[0], 1e-9, "the emitter frame is interpolated too");
    }

    @Test
    void localVelocityFollowsTheAnchorAndANewAnchorDoesNotJump() {
        ParticleEmitter e = emitter("\"emitter_rate_steady\":{\"spawn_rate\":20,\"max_particles\":100},"
                + "\"emitter_local_space\":{\"velocity\":true},\"particle_lifetime_expression\":{\"max_lifetime\":10}", 1);
        double[] x = {0};
        e.setAnchor(t -> t.setPosition(x[0], 0, 0));
        e.tick();
        x[0] = 0.5;
        e.tick();
        assertEquals(10, e.velocityX(e.count() - 1), 1e-9, "0.5 blocks in one tick is 10 blocks per second");
        e.setAnchor(EmitterAnchor.at(100, 0, 0));
        e.tick();
        assertEquals(0, e.velocityX(e.count() - 1), 1e-9, "re-anchoring primes the transform: no velocity");
        assertEquals(100, e.x(e.count() - 1), 1e-9);
    }

    @Test
    void emitterRotationTurnsLocalOffsetsAndBothRotationFormsAgree() {
        EmitterTransform byAngles = new EmitterTransform().setRotationDegrees(0, 90, 0);
        double h = Math.sqrt(0.5);
        EmitterTransform byQuaternion = new EmitterTransform().setRotation(0, 2 * h, 0, 2 * h);
        for (int r = 0; r < 3; r++) {
            for (int c = 0; c < 3; c++) {
                assertEquals(byAngles.basis(r, c), byQuaternion.basis(r, c), 1e-12, "basis " + r + "," + c);
            }
        }
        assertTrue(new EmitterTransform().setRotation(0, 0, 0, 1e-7).isIdentity(), "a near-zero quaternion is identity");
        double[] p = {1, 2, 3};
        byAngles.setPosition(5, 6, 7);
        byAngles.localToWorld(p);
        assertEquals(5 + 3, p[0], 1e-12);
        assertEquals(7 - 1, p[2], 1e-12);
        byAngles.worldToLocal(p);
        assertEquals(1, p[0], 1e-12);
        assertEquals(2, p[1], 1e-12);
        assertEquals(3, p[2], 1e-12);

        ParticleEmitter e = emitter("\"emitter_rate_instant\":{\"num_particles\":1},"
                + "\"emitter_shape_point\":{\"offset\":[1,0,0]},\"emitter_local_space\":{\"rotation\":true},"
                + "\"particle_initial_speed\":[1,0,0]", 1);
        e.setAnchor(t -> t.setPosition(0, 10, 0).setRotationDegrees(0, 90, 0));
        e.tick();
        e.clear();
        e.start();
        assertEquals(0, e.x(0), 1e-12);
        assertEquals(10, e.y(0), 1e-12);
        assertEquals(-1, e.z(0), 1e-12, "+90 about Y turns +x into -z");
        assertEquals(-1, e.velocityZ(0), 1e-12, "the velocity turns with it");
    }

    @Test
    void billboardsFaceTheCameraAndHiddenParticlesAreNotDrawn() {
        for (String mode : List.of("rotate_xyz", "rotate_y", "lookat_xyz", "lookat_y", "direction_x", "direction_y",
                "direction_z", "emitter_transform_xy")) {
            ParticleEmitter e = emitter("\"emitter_rate_instant\":{\"num_particles\":20},"
                    + "\"emitter_shape_sphere\":{\"radius\":2,\"surface_only\":true},\"particle_initial_speed\":1,"
                    + "\"particle_initial_spin\":{\"rotation\":\"v.particle_random_1 * 360\"},"
                    + "\"particle_appearance_billboard\":{\"size\":[0.2,0.1],\"facing_camera_mode\":\"" + mode + "\"}", 9);
            e.tick();
            ParticleRenderer r = new ParticleRenderer();
            // Camera at (3, 4, 5) looking roughly at the origin.
            r.setCamera(-0.857, 0, 0.514, -0.3, 0.88, -0.36, 3, 4, 5);
            r.setOrigin(3, 4, 5);
            RecordingCollector rec = new RecordingCollector();
            r.submit(e, CustomGeometry.Pose.identity(), rec, "t", 0.5f, 0);
            assertEquals(1, rec.submissions().size());
            List<RecordingCollector.Vertex> vs = rec.submissions().get(0).vertices();
            assertEquals(80, vs.size());
            for (int q = 0; q < 20; q++) {
                RecordingCollector.Vertex a = vs.get(q * 4);
                RecordingCollector.Vertex b = vs.get(q * 4 + 1);
                RecordingCollector.Vertex c = vs.get(q * 4 + 2);
                // Centre of the quad relative to the camera (the origin is the camera).
                double mx = (a.x() + c.x()) / 2;
                double my = (a.y() + c.y()) / 2;
                double mz = (a.z() + c.z()) / 2;
                double facing = a.nx() * -mx + a.ny() * -my + a.nz() * -mz;
                assertTrue(facing >= -1e-6, mode + " quad " + q + " faces away: " + facing);
                // The winding agrees with the normal.
                double ex = b.x() - a.x();
                double ey = b.y() - a.y();
                double ez = b.z() - a.z();
                double fx = c.x() - a.x();
                double fy = c.y() - a.y();
                double fz = c.z() - a.z();
                double wx = ey * fz - ez * fy;
                double wy = ez * fx - ex * fz;
                double wz = ex * fy - ey * fx;
                assertTrue(wx * a.nx() + wy * a.ny() + wz * a.nz() <= 1e-9, mode + " winding of quad " + q);
                assertEquals(ParticleRenderer.FULL_BRIGHT, a.light(), "unlit effects draw full bright");
            }
            if (mode.equals("rotate_xyz")) {
                RecordingCollector.Vertex a = vs.get(0);
                assertEquals(0, a.nx() * -0.857 + a.nz() * 0.514, 1e-3, "the normal is perpendicular to the camera right");
            }
        }

        ParticleEmitter hidden = emitter("\"emitter_rate_instant\":{\"num_particles\":4},"
                + "\"particle_appearance_billboard\":{\"size\":[\"v.particle_random_1 < 2 ? 0 : 1\", 0]}", 1);
        ParticleRenderer r = new ParticleRenderer();
        RecordingCollector rec = new RecordingCollector();
        r.submit(hidden, CustomGeometry.Pose.identity(), rec, "t", 0, 0);
        assertEquals(0, rec.submissions().size(), "size 0 x 0 is not drawn");
        assertEquals(4, hidden.count(), "but still simulated");
        ParticleEmitter clear = emitter("\"emitter_rate_instant\":{\"num_particles\":4},"
                + "\"particle_appearance_billboard\":{\"size\":[1,1]},\"particle_appearance_tinting\":{\"color\":[1,1,1,0]}",
                1);
        r.submit(clear, CustomGeometry.Pose.identity(), rec, "t", 0, 0);
        assertEquals(0, rec.submissions().size(), "alpha 0 is not drawn");
    }

    /** Keeps the callbacks and runs them at the end of the frame, as the game's collector does. */
    private static final class DeferredCollector implements CustomGeometry.Collector {
        private final List<CustomGeometry.Callback> callbacks = new ArrayList<>();
        private final List<CustomGeometry.Pose> poses = new ArrayList<>();

        @Override
        public void submitCustomGeometry(CustomGeometry.Pose pose, String renderType, CustomGeometry.Callback callback) {
            poses.add(pose);
            callbacks.add(callback);
        }

        List<List<Float>> flushX() {
            List<List<Float>> out = new ArrayList<>();
            for (int i = 0; i < callbacks.size(); i++) {
                List<Float> xs = new ArrayList<>();
                callbacks.get(i).emit(poses.get(i), (x, y, z, argb, u, v, overlay, light, nx, ny, nz) -> xs.add(x));
                out.add(xs);
            }
            callbacks.clear();
            poses.clear();
            return out;
        }
    }

    @Test
    void emittersDrawnThroughOneRendererKeepTheirOwnVerticesUntilTheFrameIsFlushed() {
        String fx = "\"emitter_rate_instant\":{\"num_particles\":3},\"particle_appearance_billboard\":{\"size\":[0.1,0.1]},"
                + "\"particle_lifetime_expression\":{\"max_lifetime\":5}";
        ParticleEmitter near = emitter(fx, 1);
        ParticleEmitter far = emitter(fx, 2);
        near.setAnchor(EmitterAnchor.at(1, 0, 0));
        far.setAnchor(EmitterAnchor.at(50, 0, 0));
        near.clear();
        far.clear();
        near.start();
        far.start();
        ParticleRenderer r = new ParticleRenderer();
        DeferredCollector deferred = new DeferredCollector();
        for (int frame = 0; frame < 3; frame++) {
            r.setCamera(-1, 0, 0, 0, 1, 0, 0, 0, 10);
            r.submit(near, CustomGeometry.Pose.identity(), deferred, "t", 0, 0);
            r.submit(far, CustomGeometry.Pose.identity(), deferred, "t", 0, 0);
            List<List<Float>> xs = deferred.flushX();
            assertEquals(2, xs.size());
            for (float x : xs.get(0)) {
                assertEquals(1, x, 0.2, "frame " + frame + ": the first submission still draws the near emitter");
            }
            for (float x : xs.get(1)) {
                assertEquals(50, x, 0.2);
            }
        }
    }

    @Test
    void lookatYFallsBackWhenTheCameraIsStraightAbove() {
        ParticleEmitter e = emitter("\"emitter_rate_instant\":{\"num_particles\":1},"
                + "\"particle_appearance_billboard\":{\"size\":[1,1],\"facing_camera_mode\":\"lookat_y\"}", 1);
        ParticleRenderer r = new ParticleRenderer();
        r.setCamera(0.6, 0.2, 0.8, 0, 0, 1, 0, 10, 0);
        RecordingCollector rec = new RecordingCollector();
        r.submit(e, CustomGeometry.Pose.identity(), rec, "t", 0, 0);
        RecordingCollector.Vertex a = rec.submissions().get(0).vertices().get(0);
        RecordingCollector.Vertex d = rec.submissions().get(0).vertices().get(3);
        // Vertex 3 - vertex 0 = 2R: the right axis is the unnormalised (0.6, 0, 0.8).
        assertEquals(1.2, d.x() - a.x(), 1e-6);
        assertEquals(0, d.y() - a.y(), 1e-6);
        assertEquals(1.6, d.z() - a.z(), 1e-6);
    }

    @Test
    void sampleEffectsRunInASystemUntilFinished() {
        ParticleSystem system = new ParticleSystem();
        system.setRandom(new SplittableRandom(11));
        // play() gives the emitter a scope of the default parser, so the effect compiles with that parser.
        ParticleEffect burst = BedrockParticleParser.parse(BedrockSamples.read("sparkle_burst.particle.json"),
                "sparkle_burst.particle.json");
        ParticleEmitter b = system.play(burst, EmitterAnchor.at(0, 64, 0));
        assertEquals(6, b.count());
        assertEquals(1, b.scope().variable("burst"), 1e-12, "the creation program ran once");
        assertEquals(90, b.rotation(0), 1e-12, "initial spin reads the creation program's variable");
        ParticleEmitter embers = sample("embers.particle.json", 3);
        system.add(embers);
        assertEquals(2, system.emitterCount());
        for (int t = 0; t < 40; t++) {
            system.tick();
        }
        assertEquals(1, system.emitterCount(), "the burst finished and was dropped");
        assertTrue(embers.count() > 0 && embers.count() <= 26);
        system.killAll();
        for (int t = 0; t < 60 && system.emitterCount() > 0; t++) {
            system.tick();
        }
        assertEquals(0, system.emitterCount());
        assertEquals(0, system.particleCount());
    }
}
