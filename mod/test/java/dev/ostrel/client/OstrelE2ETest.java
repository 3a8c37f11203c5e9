package dev.ostrel.client;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.testing.TestPlatform;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

class OstrelE2ETest {
    /** A game whose video screen is taken over and whose pack screen is not. */
    static final class TourGame extends OstrelBenchTest.FakeGame {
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
}
