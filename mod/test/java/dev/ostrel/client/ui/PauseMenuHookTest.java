package dev.ostrel.client.ui;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.platform.ScreenPort;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

class PauseMenuHookTest {
    static final class Button implements PauseMenuHook.MenuWidget {
        final String key;
        int x;
        int y;
        final int w;
        Runnable press;

        Button(String key, int x, int y, int w) {
            this.key = key;
            this.x = x;
            this.y = y;
            this.w = w;
        }

        public String messageKey() {
            return key;
        }

        public int y() {
            return y;
        }

        public void setY(int v) {
            y = v;
        }
    }

    static final class Menu implements PauseMenuHook.PauseMenu {
        final List<Button> widgets = new ArrayList<>();

        public int width() {
            return 427;
        }

        public List<Button> widgets() {
            return widgets;
        }

        public void addButton(String key, int x, int y, int width, int height, Runnable onPress) {
            Button b = new Button(key, x, y, width);
            b.press = onPress;
            widgets.add(b);
        }
    }

    private static Menu pauseMenu(boolean withBack) {
        Menu m = new Menu();
        m.widgets.add(new Button("menu.game", 111, 16, 204));
        if (withBack) {
            m.widgets.add(new Button("menu.returnToGame", 111, 48, 204));
        }
        m.widgets.add(new Button("gui.advancements", 111, 72, 98));
        m.widgets.add(new Button("gui.stats", 217, 72, 98));
        m.widgets.add(new Button("menu.options", 111, 120, 98));
        return m;
    }

    private static Button find(Menu m, String key) {
        return m.widgets.stream().filter(b -> b.key.equals(key)).findFirst().orElseThrow();
    }

    @Test
    void entryGoesBelowTheBackButtonAndTheRestMovesDown() {
        Menu m = pauseMenu(true);
        int[] opened = {0};
        assertTrue(PauseMenuHook.afterInit(m, () -> opened[0]++));
        assertEquals(List.of(16, 48, 96, 96, 144, 72), m.widgets.stream().map(b -> b.y).toList());
        Button entry = m.widgets.get(5);
        assertEquals("menu.ostrel.open", entry.key);
        assertEquals((427 - 204) / 2, entry.x);
        assertEquals(204, entry.w);
        entry.press.run();
        assertEquals(1, opened[0]);
    }

    @Test
    void withoutTheBackButtonNothingChanges() {
        Menu m = pauseMenu(false);
        assertFalse(PauseMenuHook.afterInit(m, () -> {}));
        assertEquals(List.of(16, 72, 72, 120), m.widgets.stream().map(b -> b.y).toList());
        assertEquals(4, m.widgets.size());
    }

    @Test
    void theGamesPauseScreenGetsTheEntryAndItOpensTheMainScreen(@org.junit.jupiter.api.io.TempDir java.nio.file.Path dir) {
        try (dev.ostrel.testing.GameFixture game = new dev.ostrel.testing.GameFixture(dir)) {
            dev.ostrel.client.features.FeaturesManager.init(dev.ostrel.client.platform.Platform.get(),
                    dev.ostrel.client.modules.ModuleCatalogue.create());
            List<java.util.function.BiConsumer<ScreenPort.GameScreen, ScreenPort.InitWidgets>> hooks = new ArrayList<>();
            List<ScreenPort.GameScreen> shown = new ArrayList<>();
            game.platform.with("screens", new ScreenPort() {
                public java.util.Optional<GameScreen> current() {
                    return java.util.Optional.empty();
                }

                public void set(java.util.Optional<GameScreen> screen) {
                    screen.ifPresent(shown::add);
                }

                public void onAfterInit(java.util.function.BiConsumer<GameScreen, InitWidgets> listener) {
                    hooks.add(listener);
                }
            });
            PauseMenuHook.init();
            assertEquals(1, hooks.size());
            record Screen(String kind, String title) implements ScreenPort.GameScreen {}
            Menu title = pauseMenu(true);
            hooks.get(0).accept(new Screen("title", "Minecraft"), title);
            assertEquals(5, title.widgets.size(), "only the pause screen gets the entry");
            Menu pause = pauseMenu(true);
            hooks.get(0).accept(new Screen("pause", "Game Menu"), pause);
            Button entry = find(pause, PauseMenuHook.OPEN_KEY);
            assertEquals(48 + 24, entry.y);
            assertEquals(72 + 24, find(pause, "gui.stats").y);
            assertEquals(48, find(pause, "menu.returnToGame").y);
            entry.press.run();
            assertEquals(List.of(GameMainScreen.KIND), shown.stream().map(ScreenPort.GameScreen::kind).toList());
            OstrelScreen main = (OstrelScreen) ((SlateHost) shown.get(0)).screen();
            assertEquals(OstrelScreen.Section.MODS, main.section());
            assertEquals(dev.ostrel.client.features.Module.Category.HUD, main.category());
        }
    }
}
