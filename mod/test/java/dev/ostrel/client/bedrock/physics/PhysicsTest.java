package dev.ostrel.client.bedrock.physics;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonParser;
import dev.ostrel.client.bedrock.BedrockSamples;
import dev.ostrel.client.bedrock.FakeQueries;
import dev.ostrel.client.bedrock.geometry.GeometryModel;
import dev.ostrel.client.molang.MolangLibrary;
import dev.ostrel.client.molang.MolangParser;
import dev.ostrel.client.molang.MolangScope;
import dev.ostrel.client.molang.MolangSymbols;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class PhysicsTest {
    private final MolangParser molang = new MolangParser(new MolangSymbols(), MolangLibrary.standard());
    private final MolangScope scope = molang.newScope();

    private GeometryModel fox() {
        return GeometryModel.load(BedrockSamples.read("fox_tail.geo.json"), "fox_tail.geo.json");
    }

    private PhysicsBlock block(String json) {
        return PhysicsBlock.parse(JsonParser.parseString(json).getAsJsonObject(), "fox.json", molang);
    }

    private PhysicsBlock sample() {
        return block(BedrockSamples.read("fox_tail.physics.json"));
    }

    @ParameterizedTest(name = "damping {0}")
    @CsvSource({"1.0, false", "0.62, true", "3, false"})
    void springSettlesAtDriveOverOmegaSquared(double damping, boolean overshoots) {
        double omegaSq = SpringSolver.omegaSquared(0.34, 0.9, 1);
        assertEquals(0.385, omegaSq, 1e-12);
        SpringSolver s = new SpringSolver();
        double f = 7.7;
        double target = f / 0.385;
        double max = 0;
        for (int t = 0; t < 400; t++) {
            s.configure(Math.sqrt(omegaSq), damping);
            s.step(f / omegaSq);
            max = Math.max(max, s.angle());
            assertTrue(Double.isFinite(s.angle()));
        }
        assertEquals(target, s.angle(), 1e-6);
        assertEquals(overshoots, max > target + 1e-6, "overshoot with damping " + damping);
    }

    @Test
    void releasedSpringRingsDownWithoutNaNAndUndampedKeepsItsEnergy() {
        SpringSolver s = new SpringSolver();
        s.configure(0.6, 0.3);
        s.impulse(10);
        List<Double> peaks = new ArrayList<>();
        double last = 0;
        double beforeLast = 0;
        for (int t = 0; t < 300; t++) {
            s.step(0);
            assertTrue(Double.isFinite(s.angle()) && Double.isFinite(s.velocity()));
            if (t > 1 && Math.abs(last) >= Math.abs(beforeLast) && Math.abs(last) > Math.abs(s.angle())) {
                peaks.add(Math.abs(last));
            }
            beforeLast = last;
            last = s.angle();
        }
        assertTrue(peaks.size() >= 3, "it oscillates: " + peaks);
        for (int i = 1; i < peaks.size(); i++) {
            assertTrue(peaks.get(i) < peaks.get(i - 1), "each swing is smaller: " + peaks);
        }
        assertTrue(Math.abs(s.angle()) < 1e-3, "it comes to rest");

        SpringSolver free = new SpringSolver();
        free.configure(0.5, 0);
        free.impulse(5);
        double amplitude = 0;
        for (int t = 0; t < 2000; t++) {
            free.step(0);
            amplitude = Math.max(amplitude, Math.abs(free.angle()));
        }
        // Energy of an undamped oscillator: angle^2 + (velocity / omega)^2 stays (5 / 0.5)^2.
        double energy = free.angle() * free.angle() + Math.pow(free.velocity() / 0.5, 2);
        assertEquals(100, energy, 1e-6);
        assertEquals(10, amplitude, 0.05);

        SpringSolver stiff = new SpringSolver();
        stiff.configure(1e9, 0.5);
        stiff.impulse(1e6);
        for (int t = 0; t < 50; t++) {
            stiff.step(0);
        }
        assertTrue(Double.isFinite(stiff.angle()), "omega is clamped, so the step stays stable");
    }

    @Test
    void limitStopsTheSwingAndItsOutwardVelocity() {
        SpringSolver s = new SpringSolver();
        s.configure(0.2, 0);
        s.impulse(40);
        for (int t = 0; t < 200; t++) {
            s.step(0);
            s.clampTo(52);
            assertTrue(Math.abs(s.angle()) <= 52, "angle " + s.angle());
            if (Math.abs(s.angle()) == 52) {
                assertTrue(s.angle() * s.velocity() <= 0, "no velocity further out at the stop");
            }
        }
    }

    @Test
    void chainLinksReadEarlierDriveSoTheChildPeaksAfterItsParent() {
        ChainSolver c = new ChainSolver(3, 1);
        for (int i = 0; i < 10; i++) {
            c.push(new double[] {i});
        }
        // Newest sample 9; 3.2 ticks back lies between 6 (3 back) and 5 (4 back).
        assertEquals(5.8, c.delayed(0, 3.2), 1e-12);
        ChainSolver young = new ChainSolver(3, 1);
        young.push(new double[] {4});
        young.push(new double[] {7});
        assertEquals(4, young.delayed(0, 3.2), 1e-12, "the delay is limited by what is stored");

        GeometryModel model = fox();
        BonePhysics p = BonePhysics.bind(block("{\"tail\":{\"type\":\"chain\",\"bones\":[\"tail_1\",\"tail_2\",\"tail_3\"],"
                + "\"lag_per_link\":3,\"damping\":1,\"axes\":[\"x\"]}}"), model, scope);
        SyntheticPhysicsDrive d = new SyntheticPhysicsDrive();
        int[] peakTick = new int[3];
        double[] peak = new double[3];
        for (int t = 0; t < 80; t++) {
            d.forward(t < 3 ? 2 : 0);
            p.tick(d);
            for (int k = 0; k < 3; k++) {
                double a = Math.abs(p.angle(0, k, PhysicsBlock.AXIS_X));
                if (a > peak[k]) {
                    peak[k] = a;
                    peakTick[k] = t;
                }
            }
        }
        assertTrue(peak[0] > 0);
        assertTrue(peakTick[0] < peakTick[1] && peakTick[1] < peakTick[2], "peaks at " + Arrays.toString(peakTick));
        assertEquals(0, p.angle(0, 0, PhysicsBlock.AXIS_Y), "y is not simulated");
    }

    @Test
    void clothKeepsItsPinnedRowAndStaysOutsideTheCapsule() {
        GeometryModel model = fox();
        BonePhysics p = BonePhysics.bind(sample(), model, scope);
        assertEquals(3, p.size());
        ClothSolver cloth = p.cloth(2);
        assertNotNull(cloth);
        ClothSolver.Capsule cap = ClothSolver.Capsule.BODY;
        SyntheticPhysicsDrive d = new SyntheticPhysicsDrive();
        scope.setVariable("wind", 4);
        for (int t = 0; t < 200; t++) {
            d.forward(t % 40 < 20 ? 3 : -1).lateral(Math.sin(t * 0.3));
            p.tick(d);
            for (int c = 0; c < 2; c++) {
                assertEquals(c == 0 ? -3 : 3, cloth.position(0, c, 0), 1e-12, "pinned row x");
                assertEquals(24, cloth.position(0, c, 1), 1e-12, "pinned row y");
                assertEquals(-5, cloth.position(0, c, 2), 1e-12, "pinned row z");
                for (int r = 1; r < 4; r++) {
                    double x = cloth.position(r, c, 0);
                    double y = cloth.position(r, c, 1);
                    double z = cloth.position(r, c, 2);
                    double ay = Math.max(cap.bottom(), Math.min(cap.top(), y));
                    double dist = Math.sqrt(x * x + (y - ay) * (y - ay) + z * z);
                    assertTrue(dist >= cap.radius() - 1e-9, "tick " + t + " point " + r + "," + c + " at " + dist);
                }
            }
        }
        assertTrue(p.offset(2, 6, 2) > 0, "the wind and the forward push move the bottom row towards +z");
        assertEquals(0, p.offset(2, 0, 2), 1e-12);

        // A cloth whose step turns into NaN is put back at rest on that tick.
        cloth.tick(Double.NaN, Double.POSITIVE_INFINITY, 0.5, 0.85, 2, Double.NaN, 0, 0, null);
        for (int point = 0; point < 8; point++) {
            assertEquals(0, cloth.offset(point, 1), 1e-12);
        }
    }

    @Test
    void applyAddsInterpolatedResultsOnTopOfThePose() {
        GeometryModel model = fox();
        BonePhysics p = BonePhysics.bind(block("{\"ear\":{\"type\":\"spring\",\"axes\":[\"z\"],\"drive\":\"head\"}}"),
                model, scope);
        model.bone("ear").pose().setRotation(0, 0, 10);
        p.apply(1);
        assertEquals(10, model.bone("ear").pose().rotZ, "nothing before the first tick");
        p.tick(new SyntheticPhysicsDrive().headYaw(20));
        double angle = p.angle(0, 0, PhysicsBlock.AXIS_Z);
        assertTrue(angle < 0, "turning the head right swings the ear back: " + angle);
        p.apply(0.5f);
        assertEquals(10 + angle / 2, model.bone("ear").pose().rotZ, 1e-4);
        p.reset();
        assertEquals(0, p.angle(0, 0, PhysicsBlock.AXIS_Z));
    }

    @Test
    void locomotionFreeDriveKeepsTurnsAndHitsOnly() {
        SyntheticPhysicsDrive raw = new SyntheticPhysicsDrive().forward(5).lateral(3).vertical(2).land(2).jump(2)
                .step(1).hit(1).bodyYaw(12).groundSpeed(4);
        PhysicsDrive free = LocomotionFreeDrive.of(raw);
        assertEquals(0, free.forwardAcceleration() + free.lateralAcceleration() + free.verticalAcceleration());
        assertEquals(0, free.event(PhysicsEvent.LAND) + free.event(PhysicsEvent.JUMP) + free.event(PhysicsEvent.STEP));
        assertEquals(1, free.event(PhysicsEvent.HIT));
        assertEquals(12, free.bodyYawDelta());
        assertNull(LocomotionFreeDrive.of(null));

        GeometryModel model = fox();
        String spring = "{\"s\":{\"type\":\"spring\",\"bone\":\"ear\",\"impulse_on\":{\"land\":1,\"jump\":1,\"hit\":2}}}";
        BonePhysics landed = BonePhysics.bind(block(spring), model, scope);
        landed.tick(LocomotionFreeDrive.of(new SyntheticPhysicsDrive().land(3).jump(3).forward(9)));
        assertEquals(0, landed.angle(0, 0, PhysicsBlock.AXIS_X), "no kick and no push from walking");
        BonePhysics hit = BonePhysics.bind(block(spring), model, scope);
        hit.tick(LocomotionFreeDrive.of(new SyntheticPhysicsDrive().hit(1)));
        assertTrue(hit.angle(0, 0, PhysicsBlock.AXIS_X) > 0, "a hit kicks the first axis");
        BonePhysics turned = BonePhysics.bind(block(spring), model, scope);
        turned.tick(LocomotionFreeDrive.of(new SyntheticPhysicsDrive().bodyYaw(30)));
        assertTrue(turned.angle(0, 0, PhysicsBlock.AXIS_Z) != 0, "turning the body moves it");
        assertEquals(0, new SyntheticPhysicsDrive().hit(Double.NaN).event(PhysicsEvent.HIT));
    }

    @Test
    void stateOverridesReplaceConstants() {
        GeometryModel model = fox();
        BonePhysics p = BonePhysics.bind(sample(), model, scope);
        BonePhysics swim = BonePhysics.bind(sample(), model, scope);
        swim.setState("swim");
        SyntheticPhysicsDrive d = new SyntheticPhysicsDrive().forward(1);
        for (int t = 0; t < 10; t++) {
            p.tick(d);
            swim.tick(d);
        }
        assertTrue(Math.abs(p.angle(0, 0, PhysicsBlock.AXIS_X) - swim.angle(0, 0, PhysicsBlock.AXIS_X)) > 1e-6,
                "swim gravity and damping change the swing");
        assertTrue(sample().entries().get(0).overridesFor("fly").isPresent());
        assertTrue(sample().entries().get(0).overridesFor("walk").isEmpty());
    }

    private void feed(AvatarPhysicsDrive drive, FakeQueries q, double vy, boolean onGround, double speed) {
        q.set("local_y_velocity", vy).set("is_on_ground", onGround ? 1 : 0).set("ground_speed", speed);
        drive.sample();
    }

    @Test
    void avatarDriveDetectsLandingsJumpsHitsAndSteps() {
        FakeQueries q = new FakeQueries(scope);
        for (String name : List.of("local_z_velocity", "local_x_velocity", "local_y_velocity", "head_y_rotation",
                "body_y_rotation", "head_x_rotation", "ground_speed", "is_on_ground", "last_damaged")) {
            q.set(name, 0);
        }
        scope.setQueryResolver(q);
        q.set("last_damaged", 50);
        for (double fall : new double[] {1.4, 1.5}) {
            AvatarPhysicsDrive d = new AvatarPhysicsDrive(scope);
            feed(d, q, 0, false, 0);
            feed(d, q, -fall, false, 0);
            feed(d, q, 0, true, 0);
            assertEquals(fall >= 1.5 ? fall : 0, d.event(PhysicsEvent.LAND), 1e-12, "fall at " + fall);
        }
        AvatarPhysicsDrive jump = new AvatarPhysicsDrive(scope);
        feed(jump, q, 0, true, 0);
        feed(jump, q, 2.1, false, 0);
        assertEquals(2.1, jump.event(PhysicsEvent.JUMP), 1e-12);
        assertEquals(2.1, jump.verticalAcceleration(), 1e-12);

        AvatarPhysicsDrive hurt = new AvatarPhysicsDrive(scope);
        hurt.sample();
        q.set("last_damaged", 0.05);
        hurt.sample();
        assertEquals(1, hurt.event(PhysicsEvent.HIT));
        q.set("last_damaged", 0.1);
        hurt.sample();
        assertEquals(0, hurt.event(PhysicsEvent.HIT), "the time since the hurt grows again");

        for (double speed : new double[] {4.317, 5.612, 7}) {
            AvatarPhysicsDrive walk = new AvatarPhysicsDrive(scope);
            List<Integer> steps = new ArrayList<>();
            double strength = 0;
            for (int t = 0; t < 100; t++) {
                feed(walk, q, 0, true, speed);
                if (walk.event(PhysicsEvent.STEP) > 0) {
                    steps.add(t);
                    strength = walk.event(PhysicsEvent.STEP);
                }
            }
            assertEquals(speed <= 4.317 ? 1 : 0.5, strength, 1e-9, "step strength at " + speed);
            if (speed == 4.317) {
                double every = (steps.get(steps.size() - 1) - steps.get(0)) / (double) (steps.size() - 1);
                assertEquals(0.9 / (4.317 * 0.05), every, 0.1);
            }
        }
        assertEquals(180, AvatarPhysicsDrive.shortestAngle(-180));
        assertEquals(-10, AvatarPhysicsDrive.shortestAngle(350), 1e-12);
        assertEquals(0, AvatarPhysicsDrive.shortestAngle(Double.NaN));
    }

    @ParameterizedTest(name = "{1}")
    @CsvSource(delimiterString = " => ", quoteCharacter = '`', textBlock = """
            `{"c":{"type":"cloth","bones":[["a"],["b"]],"impulse_on":{"hit":1}}}` => `fox.json: physics.c — impulse_on kicks an angular velocity, and cloth has none — put the event on a spring or a chain`
            `{"s":{"type":"spring","impulse_on":{"sneeze":1}}}` => `fox.json: physics.s — impulse_on event "sneeze" is none of land, hit, jump, step`
            `{"s":{"type":"spring","axes":["x","w"]}}` => `fox.json: physics.s — axis "w" is none of x, y, z`
            `{"s":{"type":"spring","axes":[]}}` => `fox.json: physics.s — axes must be a non-empty array out of "x", "y", "z"`
            `{"c":{"type":"cloth","bones":[["a","b"],["c"]]}}` => `fox.json: physics.c — cloth row 1 has 1 bones, row 0 has 2 — the lattice must be rectangular`
            `{"c":{"type":"cloth","bones":[["a","b"]]}}` => `fox.json: physics.c — cloth needs "bones" as at least two rows of bone names`
            `{"c":{"type":"cloth","bones":[["a"],[]]}}` => `fox.json: physics.c — cloth row 1 must be a non-empty array of bone names`
            `{"t":{"type":"chain","bones":[]}}` => `fox.json: physics.t — a chain needs "bones": ["link_1", …]`
            `{"t":{"type":"chain","bones":["a","a"]}}` => `fox.json: physics.t — bone "a" is listed twice`
            `{"t":{"type":"chain","bones":["a",""]}}` => `fox.json: physics.t — bone names must be non-empty strings, found ""`
            `{"t":{"type":"rope"}}` => `fox.json: physics.t — type "rope" is none of spring, chain, cloth`
            `{"t":{}}` => `fox.json: physics.t — type "null" is none of spring, chain, cloth`
            `{"t":5}` => `fox.json: physics.t — must be an object`
            `{"s":{"type":"spring","wind":1}}` => `fox.json: physics.s — unknown field "wind" for a spring — known: axes, bone, damping, drive, drive_scale, gravity, impulse_on, limit_deg, mass, states, stiffness, type`
            `{"s":{"type":"spring","drive":"tail"}}` => `fox.json: physics.s — drive "tail" is none of parent_motion, body_yaw, head, none`
            `{"s":{"type":"spring","stiffness":[1]}}` => `fox.json: physics.s — stiffness must be a number or a Molang string, found [1]`
            `{"s":{"type":"spring","states":{"swim":{"iterations":1}}}}` => `fox.json: physics.s — states.swim cannot override "iterations" — known: damping, drive_scale, gravity, lag_per_link, limit_deg, mass, stiffness, wind`
            `{"s":{"type":"spring","states":{}}}` => `fox.json: physics.s — states must be an object of state name → overridden constants, e.g. { "swim": { "gravity": 2.4 } }`
            `{"c":{"type":"cloth","bones":[["a"],["b"]],"orient":"yes"}}` => `fox.json: physics.c — orient must be true or false, found "yes"`
            `{"c":{"type":"cloth","bones":[["a"],["b"]],"iterations":"2"}}` => `fox.json: physics.c — iterations must be a finite number, found "2"`
            """)
    void readingRefusals(String json, String message) {
        assertEquals(message, assertThrows(PhysicsParseException.class, () -> block(json)).getMessage());
    }

    @ParameterizedTest(name = "{1}")
    @CsvSource(delimiterString = " => ", quoteCharacter = '`', textBlock = """
            `{"s":{"type":"spring","bone":"wing"}}` => `physics.s: the geometry has no bone "wing"`
            `{"t":{"type":"chain","bones":["tail_1","tail_3"]}}` => `physics.t: link "tail_3" must be a child of "tail_1" — a chain is a parent-to-child run, and the bone hierarchy is what makes the lag compose`
            `{"c":{"type":"cloth","bones":[["cape_0_0","cape_0_1"],["cape_1_0","tail_2"]]}}` => `physics.c: cloth bone "tail_2" hangs off "tail_1", but the lattice is anchored to "body" — every point of one sheet must share a parent, or the rest lattice is not one coordinate system`
            `{"c":{"type":"cloth","bones":[["body"],["cape_1_0"]]}}` => `physics.c: cloth bone "cape_1_0" hangs off "body", but the lattice is anchored to "(root)" — every point of one sheet must share a parent, or the rest lattice is not one coordinate system`
            """)
    void bindRefusals(String json, String message) {
        assertEquals(message, assertThrows(PhysicsParseException.class,
                () -> BonePhysics.bind(block(json), fox(), scope)).getMessage());
    }

    @Test
    void blocksReadCommentsDefaultsAndNothing() {
        PhysicsBlock b = sample();
        assertEquals(List.of("tail", "ear", "cape"), b.entries().stream().map(PhysicsBlock.Entry::name).toList());
        assertEquals(List.of("tail_1", "tail_2", "tail_3", "ear", "cape_0_0", "cape_0_1", "cape_1_0", "cape_1_1",
                "cape_2_0", "cape_2_1", "cape_3_0", "cape_3_1"), b.boneNames());
        PhysicsBlock.Entry ear = b.entries().get(1);
        assertEquals(List.of("ear"), ear.bones(), "a spring without \"bone\" uses its own name");
        assertEquals(PhysicsBlock.AXIS_Z, ear.axes());
        PhysicsBlock.Entry tail = b.entries().get(0);
        assertTrue(tail.hasAxis(PhysicsBlock.AXIS_X) && tail.hasAxis(PhysicsBlock.AXIS_Z));
        assertEquals(4, tail.impulses().size());
        PhysicsBlock.Entry cape = b.entries().get(2);
        assertEquals("cape_2_1", cape.clothBone(2, 1));
        assertEquals(new ClothSolver.Capsule(0, 0, 10, 24, 4.6), cape.capsule().orElseThrow());
        assertEquals(0.85, cape.damping().constantValue(), 1e-12);
        assertTrue(PhysicsBlock.parse((String) null, "x").isEmpty());
        assertNull(BonePhysics.bind(PhysicsBlock.EMPTY, fox(), scope));
        assertEquals("x: physics must be a JSON object",
                assertThrows(PhysicsParseException.class, () -> PhysicsBlock.parse("[1]", "x")).getMessage());
    }
}
