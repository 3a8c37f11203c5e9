package dev.ostrel.standin.game;

import dev.ostrel.client.platform.ScreenPort;
import java.util.ArrayList;
import java.util.List;

/** The stand-in's pause screen widgets as the game lays them out (GUI pixels, a 427-pixel-wide screen). */
public final class StandinPauseMenu implements ScreenPort.InitWidgets {
    /** A button: its message key, rectangle and what a press runs. */
    public static final class Button implements ScreenPort.Widget {
        public final String key;
        public final int x;
        public int y;
        public final int w;
        public final int h;
        public final Runnable press;

        Button(String key, int x, int y, int w, int h, Runnable press) {
            this.key = key;
            this.x = x;
            this.y = y;
            this.w = w;
            this.h = h;
            this.press = press;
        }

        @Override
        public String messageKey() {
            return key;
        }

        @Override
        public int y() {
            return y;
        }

        @Override
        public void setY(int v) {
            y = v;
        }
    }

    public final List<Button> buttons = new ArrayList<>();

    /** The game's menu: "back to game" at the top, then the rows below it; {@code withBack} false leaves it out. */
    public static StandinPauseMenu game(boolean withBack) {
        StandinPauseMenu m = new StandinPauseMenu();
        int y = 40;
        if (withBack) {
            m.buttons.add(new Button("menu.returnToGame", 111, y, 204, 20, () -> {}));
        }
        m.buttons.add(new Button("gui.advancements", 111, y + 24, 98, 20, () -> {}));
        m.buttons.add(new Button("gui.stats", 217, y + 24, 98, 20, () -> {}));
        m.buttons.add(new Button("menu.options", 111, y + 48, 98, 20, () -> {}));
        m.buttons.add(new Button("menu.shareToLan", 217, y + 48, 98, 20, () -> {}));
        m.buttons.add(new Button("menu.returnToMenu", 111, y + 72, 204, 20, () -> {}));
        return m;
    }

    @Override
    public int width() {
        return 427;
    }

    @Override
    public List<Button> widgets() {
        return buttons;
    }

    @Override
    public void addButton(String messageKey, int x, int y, int width, int height, Runnable onPress) {
        buttons.add(new Button(messageKey, x, y, width, height, onPress));
    }

    public Button find(String key) {
        return buttons.stream().filter(b -> b.key.equals(key)).findFirst().orElse(null);
    }
}
