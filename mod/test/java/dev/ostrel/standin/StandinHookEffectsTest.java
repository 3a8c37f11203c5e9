package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;

import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.features.ModuleCatalogue;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.standin.game.StandinRender;
import dev.ostrel.testing.GameFixture;
import java.nio.file.Path;
import java.util.List;
import java.util.Set;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The stand-in's render passes through the mod's hook bodies: each piece's work, and the game's path without it. */
class StandinHookEffectsTest {
    @TempDir
    Path dir;
    GameFixture game;
    FeaturesManager modules;

    @BeforeEach
    void setUp() {
        game = new GameFixture(dir);
        modules = FeaturesManager.init(Platform.get(), ModuleCatalogue.create());
    }

    @AfterEach
    void tearDown() {
        game.close();
    }

    @Test
    void theShieldIsDrawnLowerByTheOffsetOnlyOnTheBlockingArm() {
        float[] gameRight = {0.56f, -0.52f, -0.72f};
        float[] gameLeft = {-0.56f, -0.52f, -0.72f};
        record Case(String name, Set<String> woven, boolean enabled, String hand, boolean rightArm, float[] expected) {}
        Set<String> older = Set.of("ItemInHandRendererMixin");
        Set<String> newer = Set.of("FirstPersonHandsRendererMixin");
        for (Case c : List.of(
                new Case("main hand, right arm", older, true, "main", true, new float[] {0.56f + 0.18f, -0.52f - 0.32f, -0.72f}),
                new Case("main hand, the other arm", older, true, "main", false, gameLeft),
                new Case("off hand on the left arm, 26.3", newer, true, "off", false, new float[] {-0.56f - 0.18f, -0.52f - 0.32f, -0.72f}),
                new Case("not blocking", older, true, null, true, gameRight),
                new Case("module off", older, false, "main", true, gameRight),
                new Case("hook not woven", Set.of(), true, "main", true, gameRight))) {
            FeaturesConfig.get().setEnabled("lowshield", c.enabled());
            FeaturesConfig.get().setOption("lowshield", "amount", "lowest");
            modules.byId("lowshield").orElseThrow().tick();
            game.state.blockingHand = c.hand();
            game.state.rightHanded = true;
            StandinRender.Pose pose = StandinRender.firstPersonItem(c.woven(), c.rightArm(), 0);
            assertArrayEquals(c.expected(), pose.translation(), 1e-6f, c.name());
        }
    }
}
