package dev.ostrel.client.cosmetics.data;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonParser;
import dev.ostrel.client.molang.MolangParser;
import dev.ostrel.client.molang.MolangScope;
import org.junit.jupiter.api.Test;

class CompanionTest {
    private static CompanionDefinition definition(String json) {
        return CompanionDefinition.parse(JsonParser.parseString(json));
    }

    private static MolangScope scope() {
        return MolangParser.defaultParser().newScope();
    }

    @Test
    void theSampleCompanionKeepsStationBehindAndLeft() {
        CompanionBrain b = new CompanionBrain(definition("{\"side_offset\":-0.9,\"follow_distance\":1.4}"), "pet");
        for (int i = 0; i < 200; i++) {
            b.tick(10, 64, 10, 0, scope());
        }
        double[] at = b.follow();
        // yaw 0 faces +z: behind is -z, the wearer's left is +x
        assertEquals(10.9, at[0], 1e-6);
        assertEquals(10 - 1.4, at[2], 1e-6);
        double[] off = b.modelOffset(1, 10, 64, 10, 0);
        assertEquals(0.9 / 0.9375, off[0], 1e-6, "the model space is mirrored in x");
        assertEquals(1.4 / 0.9375, off[2], 1e-6);
    }

    @Test
    void farOwnersMakeItRunAndVeryFarOnesTeleportIt() {
        CompanionBrain b = new CompanionBrain(
                definition("{\"follow\":{\"run_distance\":6,\"teleport_distance\":18}}"), "pet");
        MolangScope s = scope();
        b.tick(0, 64, 0, 0, s);
        b.tick(12, 64, 0, 0, s);
        assertEquals(1, s.variable("companion_run"));
        assertEquals(1, s.variable("pet_companion_run"));
        b.tick(60, 64, 0, 0, s);
        double[] at = b.follow();
        assertEquals(60 - 0.6, at[0], 1e-6, "placed on the station point at once");
        assertEquals(-1.2, at[2], 1e-6);
    }

    /** A flat floor at y 64 with a wall of the given height from x 5 on. */
    private static CompanionBrain.GroundSampler floorWithWall(double wallTop) {
        return (x, y, z, step) -> x >= 5 ? wallTop : 64;
    }

    @Test
    void walkersStepUpHalfSlabsStopAtWallsAndFallOffCliffs() {
        String walker = "{\"ground\":true,\"follow_distance\":0,\"side_offset\":0,\"smoothing\":1,"
                + "\"physics\":{\"step_height\":0.5,\"friction\":0,\"max_fall\":0.2}}";
        CompanionBrain wall = new CompanionBrain(definition(walker), "pet");
        wall.setGround(floorWithWall(65));
        wall.tick(0, 64, 0, 0, null);
        assertTrue(wall.onGround());
        wall.tick(8, 64, 0, 0, null);
        assertEquals(0, wall.follow()[0], 1e-9, "a 1-block wall stops it");
        CompanionBrain slab = new CompanionBrain(definition(walker), "pet");
        slab.setGround(floorWithWall(64.5));
        slab.tick(0, 64, 0, 0, null);
        slab.tick(8, 64, 0, 0, null);
        assertEquals(64.5, slab.follow()[1], 1e-9, "a half slab is stepped onto");

        CompanionBrain cliff = new CompanionBrain(definition(walker), "pet");
        cliff.setGround((x, y, z, step) -> x >= 5 ? 60 : 64);
        cliff.tick(0, 64, 0, 0, null);
        double[] falls = new double[4];
        for (int i = 0; i < 4; i++) {
            cliff.tick(8, 64, 0, 0, null);
            falls[i] = cliff.fallSpeed();
        }
        assertEquals(0.08, falls[0], 1e-9);
        assertEquals(0.16, falls[1], 1e-9);
        assertEquals(0.2, falls[2], 1e-9, "capped at max_fall");
        for (int i = 0; i < 40; i++) {
            cliff.tick(8, 64, 0, 0, null);
        }
        assertEquals(60, cliff.follow()[1], 1e-9, "lands on the ground top");
        assertTrue(cliff.onGround());
    }

    /** Blocks by row in the column at x 0..1, z 0..1; other columns are unloaded. */
    private static dev.ostrel.client.platform.BlockShapes column(java.util.Map<Integer, Double> tops) {
        return new dev.ostrel.client.platform.BlockShapes() {
            @Override public Object levelKey() { return "overworld"; }
            @Override public boolean chunkLoaded(int x, int z) { return x == 0 && z == 0; }
            @Override public double collisionTop(int x, int y, int z) { return tops.getOrDefault(y, Double.NaN); }
        };
    }

    @org.junit.jupiter.params.ParameterizedTest(name = "{0}")
    @org.junit.jupiter.params.provider.CsvSource({
        "full block below,              60=1,    68,   0,    61",
        "slab top,                      60=0.5,  68,   0,    60.5",
        "fence reaches above its cell,  60=1.5,  61.2, 0,    61.5",
        "9 rows down is out of reach,   60=1,    69,   0,    -Infinity",
        "step height lifts the start,   60=1,    59.5, 0.6,  61",
        "without it the block is above, 60=1,    59.5, 0,    -Infinity",
        "negative step counts as none,  60=1,    59.5, -3,   -Infinity",
        "unloaded chunk,                60=1,    68,   0,    -Infinity",
    })
    void theLevelSamplerFindsTheFirstCollisionTopWithinEightRowsBelow(String name, String block, double y, double step,
            double expected) {
        String[] kv = block.split("=");
        LevelGroundSampler g = new LevelGroundSampler(column(java.util.Map.of(Integer.parseInt(kv[0]),
                Double.parseDouble(kv[1]))));
        double x = name.startsWith("unloaded") ? 17.5 : 0.5;
        assertEquals(expected, g.surfaceUnder(x, y, 0.5, step), 1e-9);
    }

    @Test
    void theCompanionPlaysItsStatesEffectElseItsOwnAndSwapsOnAChange() throws Exception {
        CompanionDefinition sp = definition("{\"particles\":\"embers\",\"states\":[{\"name\":\"sleep\",\"plays_when\":\"0\","
                + "\"particles\":\"zzz\"},{\"name\":\"afk\",\"plays_when\":\"0\"}]}");
        assertEquals("embers", CompanionParticles.activeEffect(sp, -1));
        assertEquals("zzz", CompanionParticles.activeEffect(sp, 0));
        assertEquals("embers", CompanionParticles.activeEffect(sp, 1), "a state without its own effect keeps the companion's");

        dev.ostrel.client.bedrock.particle.ParticleEffect embers = dev.ostrel.client.bedrock.particle.ParticleEffects.parse(
                dev.ostrel.client.bedrock.BedrockSamples.read("embers.particle.json"), "embers.particle.json");
        java.util.List<String> loads = new java.util.ArrayList<>();
        CompanionBrain b = new CompanionBrain(sp, "pet");
        CompanionParticles cp = new CompanionParticles(b, id -> {
            loads.add(id);
            return id.equals("embers") ? java.util.Optional.of(embers) : java.util.Optional.empty();
        });
        dev.ostrel.client.bedrock.particle.ParticleSystem system = new dev.ostrel.client.bedrock.particle.ParticleSystem();
        cp.update(sp, system);
        assertFalse(cp.live(), "nothing before the brain placed the companion");
        b.tick(0, 64, 0, 0, scope());
        cp.update(sp, system);
        cp.update(sp, system);
        assertTrue(cp.live());
        assertEquals(java.util.List.of("embers"), loads, "played once, not every tick");
        sp.particles = "missing";
        cp.update(sp, system);
        assertFalse(cp.live(), "the old emitter is killed; an effect that does not load plays nothing");
        cp.update(sp, system);
        assertEquals(java.util.List.of("embers", "missing"), loads);
    }

    @Test
    void idleOwnersOpenStrollsThenSleep() {
        CompanionBrain b = new CompanionBrain(definition("{\"wander\":{\"after_s\":5},\"wander_far\":{\"after_s\":20},"
                + "\"sleep\":{\"after_s\":60},\"states\":[{\"name\":\"sleep\",\"plays_when\":\"v.companion_sleep\"},"
                + "{\"name\":\"idle\"}]}"), "pet");
        MolangScope s = scope();
        s.setContext("afk_timer", 6);
        b.tick(0, 64, 0, 0, s);
        assertTrue(b.wandering());
        assertFalse(b.sleeping());
        s.setContext("afk_timer", 61);
        b.tick(0, 64, 0, 0, s);
        b.tick(0, 64, 0, 0, s);
        assertTrue(b.sleeping());
        assertEquals(1, s.variable("companion_sleep"));
        assertEquals("sleep", b.stateName());
        assertEquals(1, s.variable("companion_state_sleep"));
    }
}
