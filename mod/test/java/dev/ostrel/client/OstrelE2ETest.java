package dev.ostrel.client;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.platform.ScreenPort;
import dev.ostrel.client.ui.GameSubScreens;
import dev.ostrel.client.video.SodiumOptionsFile;
import dev.ostrel.testing.GameFixture;
import dev.ostrel.testing.TestPlatform;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Optional;
import org.junit.jupiter.api.io.TempDir;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

class OstrelE2ETest {
    /** A game whose video screen is taken over and whose pack screen is not. */
    static class TourGame extends OstrelBenchTest.FakeGame {
        String screen;
        final List<String> opened = new ArrayList<>();

        @Override
        public void openScreen(String kind) {
            opened.add(String.valueOf(kind));
            screen = "options.video".equals(kind) ? "ostrel.video" : kind;
        }

        @Override
        public String screen() {
            return screen;
        }
    }

    @Test
    void theTourEntersItsWorldVisitsEveryScreenAndReportsEachCheck() {
        try (TestPlatform platform = TestPlatform.install()) {
            TourGame game = new TourGame();
            OstrelE2E tour = new OstrelE2E(game);
            for (int i = 0; i < 60 + OstrelE2E.END_TICK + 10; i++) {
                tour.tick();
            }
            assertEquals(List.of("create ostrel-e2e 1337"), game.worlds);
            assertEquals(1, platform.count("Ostrel e2e: in world, third person set, features armed"));
            assertEquals(1, platform.count("Ostrel e2e: video screen takeover (screen now ostrel.video) OK"));
            assertEquals(1, platform.count("Ostrel e2e: pack screen takeover (screen now packs) FAILED"));
            assertEquals(1, platform.count("Ostrel e2e: tour done, 7 OK, 1 FAILED"));
            assertEquals(OstrelE2E.TOUR.size() * 2, game.opened.size(), "each view opened, then closed");
            assertTrue(game.opened.contains("hud_editor"));
        }
    }

    @Test
    void theSodiumStepFlipsTheRenderersSwitchOnDiskAndBackOrIsSkippedWithoutIt(@TempDir Path dir)
            throws IOException {
        // the renderer mod loaded -> lines expected once each, the tour's summary
        Object[][] cases = {
            {false, List.of("Ostrel e2e: sodium not in this run \u2014 sodium door skipped"),
                "Ostrel e2e: tour done, 7 OK, 1 FAILED"},
            {true, List.of("Ostrel e2e: sodium write OK (entity culling -> false on disk)",
                "Ostrel e2e: sodium write restore OK (entity culling -> true on disk)"),
                "Ostrel e2e: tour done, 9 OK, 1 FAILED"},
        };
        for (Object[] c : cases) {
            boolean sodium = (Boolean) c[0];
            try (GameFixture fx = new GameFixture(dir.resolve(sodium ? "with" : "without"))) {
                if (sodium) {
                    fx.mods.put("sodium", "0.9.1");
                }
                List<Optional<ScreenPort.GameScreen>> shown = new ArrayList<>(List.of(Optional.empty()));
                fx.platform.with("screens", new ScreenPort() {
                    public Optional<GameScreen> current() {
                        return shown.get(0);
                    }

                    public void set(Optional<GameScreen> screen) {
                        shown.set(0, screen);
                    }
                });
                TourGame game = new TourGame() {
                    @Override
                    public void openScreen(String kind) {
                        super.openScreen(kind);
                        shown.set(0, "options.video".equals(kind)
                                ? Optional.of(GameSubScreens.videoScreen(() -> shown.set(0, Optional.empty())))
                                : Optional.empty());
                    }
                };
                OstrelE2E tour = new OstrelE2E(game);
                for (int i = 0; i < 60 + OstrelE2E.END_TICK + 10; i++) {
                    tour.tick();
                }
                for (Object line : (List<?>) c[1]) {
                    assertEquals(1L, fx.platform.count((String) line), line + " in " + fx.platform.log);
                }
                assertEquals(1L, fx.platform.count((String) c[2]), fx.platform.log.toString());
                Path file = fx.gameDir.resolve("config").resolve(SodiumOptionsFile.FILE);
                if (sodium) {
                    assertTrue(Files.readString(file).contains("\"use_entity_culling\": true"), "flipped back");
                } else {
                    assertTrue(!Files.exists(file), "nothing written without the renderer mod");
                }
            }
        }
    }
}
