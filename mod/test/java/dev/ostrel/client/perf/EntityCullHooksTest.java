package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.ModuleDirectory;
import dev.ostrel.client.perf.occlusion.CullWorld;
import dev.ostrel.client.perf.occlusion.CulledIds;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The render-thread side of entity culling: the visibility hook, the counters and the worker's start and stop. */
class EntityCullHooksTest {
    @TempDir
    Path dir;

    private void cullSwitch(boolean on) throws IOException {
        Path file = dir.resolve("ostrel").resolve("features.json");
        Files.createDirectories(file.getParent());
        Files.writeString(file, "{\"modules\": {\"perf\": {\"options\": {\"ostrelEntityCull\": \"" + on + "\"}}}}");
        FeaturesConfig.init(dir, ModuleDirectory.NONE);
        PerfTweaks.refreshFrom(FeaturesConfig.get());
    }

    @AfterEach
    void tearDown() {
        OstrelEntityCull.stop();
        OstrelEntityCull.install(null);
        OstrelEntityCull.otherModCheck(() -> false);
        PerfTweaks.reset();
    }

    private static final CullWorld EMPTY_LEVEL = new CullWorld() {
        @Override
        public Object level() {
            return this;
        }

        @Override
        public List<CullWorld.Entity> entities() {
            return List.of();
        }

        @Override
        public dev.ostrel.client.perf.occlusion.OpacityProvider opacity() {
            return (x, y, z) -> false;
        }
    };

    @Test
    void culledEntitiesTurnInvisibleAndTheSwitchOffShowsEveryOneAgain() throws IOException {
        cullSwitch(true);
        OstrelEntityCull.resetWindow();
        OstrelEntityCull.publish(CulledIds.of(new int[] {7, 9}, 2));
        assertFalse(OstrelEntityCull.visible(7, true));
        assertTrue(OstrelEntityCull.visible(8, true));
        assertFalse(OstrelEntityCull.visible(9, false), "the game's own no stays no");
        OstrelEntityCull.publishCamera(0, 64, 0);
        assertEquals(2, OstrelEntityCull.lastFrameExamined());
        assertEquals(1, OstrelEntityCull.lastFrameCulled());
        assertEquals(1, OstrelEntityCull.windowCulled());

        cullSwitch(false);
        OstrelEntityCull.publishCamera(0, 64, 0);
        assertTrue(OstrelEntityCull.visible(7, true), "the next frame after the switch goes off");
    }

    @Test
    void theWorkerStartsOnceWithTheSwitchAndNeverBesideTheOtherCullingMod() throws IOException {
        cullSwitch(true);
        OstrelEntityCull.install(EMPTY_LEVEL);
        OstrelEntityCull.otherModCheck(() -> true);
        OstrelEntityCull.publishCamera(0, 64, 0);
        assertFalse(OstrelEntityCull.engaged(), "entityculling installed: stand aside");
        OstrelEntityCull.otherModCheck(() -> false);
        OstrelEntityCull.publishCamera(0, 64, 0);
        assertTrue(OstrelEntityCull.engaged());
        OstrelEntityCull.publish(CulledIds.of(new int[] {3}, 1));
        cullSwitch(false);
        OstrelEntityCull.publishCamera(0, 64, 0);
        assertFalse(OstrelEntityCull.engaged());
        cullSwitch(true);
        assertTrue(OstrelEntityCull.visible(3, true), "stopping publishes the empty set");
    }
}
