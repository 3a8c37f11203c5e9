package dev.ostrel.client.cosmetics.data;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.bedrock.BedrockSamples;
import dev.ostrel.client.bedrock.particle.BedrockParticleParser;
import dev.ostrel.client.bedrock.particle.ParticleEffect;
import dev.ostrel.client.bedrock.particle.ParticleSystem;
import dev.ostrel.client.cosmetics.data.CosmeticDescriptor;
import dev.ostrel.client.cosmetics.particle.Particles;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import org.junit.jupiter.api.Test;

class ParticleRunTest {
    private static final ParticleEffect EMBERS =
            BedrockParticleParser.parse(BedrockSamples.read("embers.particle.json"), "embers.particle.json");

    private static CosmeticDescriptor.ParticleEntry entry(String rate, int cooldown) {
        String extra = rate.equals("burst") && cooldown > 0 ? ",\"cooldown_ticks\":" + cooldown : "";
        return CosmeticDescriptor.parse("{\"id\":\"hat\",\"slot\":\"head\",\"particles\":{\"e\":{\"effect\":\"embers\","
                + "\"bone\":\"hat\",\"when\":\"1\",\"rate\":\"" + rate + "\"" + extra + "}}}", "hat").particles.get(0);
    }

    private static List<Integer> fires(ParticleRun run, boolean[] trigger) {
        ParticleSystem system = new ParticleSystem();
        List<Integer> steps = new ArrayList<>();
        for (int i = 0; i < trigger.length; i++) {
            if (run.step(trigger[i], system)) {
                steps.add(i + 1);
            }
        }
        return steps;
    }

    private static boolean[] held(int on, int off) {
        boolean[] t = new boolean[on + off];
        for (int i = 0; i < on; i++) {
            t[i] = true;
        }
        return t;
    }

    @Test
    void burstsFireOnRisingEdgesOrEveryCooldownWhileHeld() {
        ParticleRun cooled = new ParticleRun(entry("burst", 10), id -> Optional.of(EMBERS));
        cooled.place(0, 64, 0);
        assertEquals(List.of(1, 11, 21, 31), fires(cooled, held(35, 0)));

        ParticleRun edge = new ParticleRun(entry("burst", 0), id -> Optional.of(EMBERS));
        edge.place(0, 64, 0);
        boolean[] pulses = {true, true, true, false, true, true};
        assertEquals(List.of(1, 5), fires(edge, pulses));

        ParticleRun unplaced = new ParticleRun(entry("burst", 0), id -> Optional.of(EMBERS));
        assertEquals(List.of(), fires(unplaced, held(5, 0)), "nothing fires before the piece was drawn once");
    }

    @Test
    void aSteadyEffectRunsExactlyWhileItsTriggerHolds() {
        ParticleRun run = new ParticleRun(entry("steady", 0), id -> Optional.of(EMBERS));
        run.place(0, 64, 0);
        ParticleSystem system = new ParticleSystem();
        assertTrue(run.step(true, system));
        assertFalse(run.step(true, system), "one emitter, not one per step");
        assertEquals(1, system.emitterCount());
        run.step(false, system);
        assertFalse(run.live());
        ParticleRun missing = new ParticleRun(entry("steady", 0), id -> Optional.empty());
        missing.place(0, 64, 0);
        assertFalse(missing.step(true, system), "a missing effect plays nothing");
    }

    @Test
    void particlesStayAwayFromTheCamera() {
        List<String> spawned = new ArrayList<>();
        Particles.Level level = (type, x, y, z, vx, vy, vz) -> spawned.add(type + "@" + x);
        double[] camera = {0, 64, 0};
        assertFalse(Particles.add(level, "brunde:spark", 1, 64, 0, 0, 0, 0, camera));
        assertTrue(Particles.add(level, "brunde:spark", 1.3, 64, 0, 0, 0, 0, camera));
        Particles.suppress(true);
        try {
            assertFalse(Particles.add(level, "brunde:spark", 5, 64, 0, 0, 0, 0, camera));
        } finally {
            Particles.suppress(false);
        }
        assertEquals(List.of("brunde:spark@1.3"), spawned);
        assertEquals(1, ParticleRun.cameraFade(4, true));
        assertEquals(0, ParticleRun.cameraFade(0.5, true));
        assertEquals(0.25, ParticleRun.cameraFade(2.25, true), 1e-12);
    }
}
