package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.ModuleDirectory;
import dev.ostrel.testing.TestPlatform;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class PerfTweaksTest {
    @TempDir
    Path dir;
    private long now = 5_000_000_000L;

    @AfterEach
    void tearDown() {
        PerfTweaks.setClock(null);
        OstrelAdaptive.setRung(0);
        PerfTweaks.reset();
    }

    private void writeSwitches(String options) throws IOException {
        Path file = dir.resolve("ostrel").resolve("features.json");
        Files.createDirectories(file.getParent());
        Path tmp = file.resolveSibling("launcher.tmp");
        Files.writeString(tmp, "{\"modules\": {\"perf\": {\"options\": {" + options + "}}}}");
        Files.move(tmp, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
    }

    @ParameterizedTest(name = "{0} {1} -> {2}")
    @CsvSource(delimiter = '|', nullValues = "absent", textBlock = """
            terrainSpike            | TRUE   | 1
            terrainSpike            | true   | 1
            terrainSpike            | yes    | 0
            terrainSpike            | 0      | 0
            terrainSpike            | absent | 1
            renderStatePool         | absent | 0
            renderStatePool         | True   | 1
            hudCompositorHz         | 500    | 240
            hudCompositorHz         | 5      | 20
            hudCompositorHz         | 0      | 0
            hudCompositorHz         | -3     | 0
            hudCompositorHz         | abc    | 60
            hudCompositorHz         | 120    | 120
            hudCompositorHz         | absent | 60
            adaptiveTargetFps       | 90     | 90
            adaptiveTargetFps       | 9.5    | 0
            shadowGovernorTargetFps | -40    | -40
            """)
    void readsEachSwitchByItsType(String key, String text, int expected) {
        PerfTweaks.Switch s = null;
        for (PerfTweaks.Switch candidate : PerfTweaks.Switch.values()) {
            if (candidate.key.equals(key)) {
                s = candidate;
            }
        }
        assertEquals(expected, PerfTweaks.read(s, text));
    }

    @Test
    void everySwitchHasItsDefaultUntilRead() {
        PerfTweaks.reset();
        assertEquals(31, PerfTweaks.Switch.values().length);
        assertTrue(PerfTweaks.punchyScanCache());
        assertTrue(PerfTweaks.hudCompositor());
        assertEquals(60, PerfTweaks.hudCompositorHz());
        assertFalse(PerfTweaks.ostrelEntityCull());
        assertFalse(PerfTweaks.shadowReversedZFix());
        assertTrue(PerfTweaks.skinLayersCosmeticOptOut());
    }

    @Test
    void aSwitchWithNothingBehindItReadsOffAndIsNamedOnceInTheLog() throws IOException {
        try (TestPlatform platform = TestPlatform.install()) {
            writeSwitches("\"emfCubeFastPath\": \"true\"");
            FeaturesConfig.init(dir, ModuleDirectory.NONE);
            PerfTweaks.reset();
            PerfTweaks.setClock(() -> now);
            for (int i = 0; i < 3; i++) {
                PerfTweaks.tick();
                now += 3_000_000_000L;
            }
            assertEquals(1, PerfTweaks.configured(PerfTweaks.Switch.EMF_CUBE_FAST_PATH), "the option is kept");
            assertFalse(PerfTweaks.emfCubeFastPath());
            assertTrue(PerfTweaks.unavailableReason(PerfTweaks.Switch.EMF_CUBE_FAST_PATH) != null);
            assertEquals(null, PerfTweaks.unavailableReason(PerfTweaks.Switch.SODIUM_ENTITY_FAST_PATH));
            assertEquals(1, platform.log.stream().filter(l -> l.contains("Ostrel perf: emfCubeFastPath unavailable (")).count(),
                    platform.log.toString());
        }
    }

    @Test
    void switchesWhoseHooksTheGameLeavesUnboundReadOffAndAreNamedOnce() throws IOException {
        try (TestPlatform platform = TestPlatform.install()) {
            platform.ports.put("unboundSwitches", java.util.Map.of("packetBudget", "no packet queue",
                    "terrainSpike", "no draw list"));
            writeSwitches("\"packetBudget\": \"true\", \"terrainSpike\": \"true\"");
            FeaturesConfig.init(dir, ModuleDirectory.NONE);
            PerfTweaks.reset();
            PerfTweaks.setClock(() -> now);
            for (int i = 0; i < 3; i++) {
                PerfTweaks.tick();
                now += 3_000_000_000L;
            }
            assertFalse(PerfTweaks.packetBudget());
            assertFalse(PerfTweaks.terrainSpike());
            assertTrue(PerfTweaks.terrainMultiDraw(), "a switch the game binds keeps its value");
            assertEquals(1, PerfTweaks.configured(PerfTweaks.Switch.PACKET_BUDGET), "the option is kept");
            assertEquals("no packet queue", PerfTweaks.unavailableReason(PerfTweaks.Switch.PACKET_BUDGET));
            for (String key : new String[] {"packetBudget", "terrainSpike"}) {
                assertEquals(1, platform.log.stream().filter(l -> l.contains("Ostrel perf: " + key + " unavailable (")).count(),
                        platform.log.toString());
            }
        }
    }

    @Test
    void refreshesAtMostEveryTwoSeconds() throws IOException {
        writeSwitches("\"terrainSpike\": \"false\", \"hudCompositorHz\": \"90\"");
        FeaturesConfig.init(dir, ModuleDirectory.NONE);
        PerfTweaks.reset();
        PerfTweaks.setClock(() -> now);
        PerfTweaks.readSwitchesFrom(() -> {
            FeaturesConfig.reloadIfChanged();
            return FeaturesConfig.get();
        });
        PerfTweaks.tick();
        assertFalse(PerfTweaks.terrainSpike());
        assertEquals(90, PerfTweaks.hudCompositorHz());

        writeSwitches("\"terrainSpike\": \"TRUE\", \"hudCompositorHz\": \"500\"");
        now += 1_999_999_999L;
        PerfTweaks.tick();
        assertFalse(PerfTweaks.terrainSpike(), "not yet due");
        now += 1;
        PerfTweaks.tick();
        assertTrue(PerfTweaks.terrainSpike(), "picked up once 2 s have passed");
        assertEquals(240, PerfTweaks.hudCompositorHz());
    }

    @Test
    void adaptiveRungsForceShadowSwitchesOn() {
        PerfTweaks.reset();
        assertFalse(PerfTweaks.shadowGovernor());
        assertFalse(PerfTweaks.shadowAnimSkip());
        OstrelAdaptive.setRung(1);
        assertTrue(PerfTweaks.shadowGovernor());
        assertFalse(PerfTweaks.shadowAnimSkip());
        OstrelAdaptive.setRung(2);
        assertTrue(PerfTweaks.shadowAnimSkip());
        assertEquals(0, PerfTweaks.configured(PerfTweaks.Switch.SHADOW_GOVERNOR), "the configured value stays apart");
        OstrelAdaptive.setRung(0);
        assertFalse(PerfTweaks.shadowGovernor());
    }
}
