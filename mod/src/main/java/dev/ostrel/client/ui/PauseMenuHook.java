package dev.ostrel.client.ui;

import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.ScreenPort;
import java.util.List;

/** Adds the main screen's entry to the pause menu, right below the button back to the game. */
public final class PauseMenuHook {
    private PauseMenuHook() {}

    public static final String RETURN_KEY = "menu.returnToGame";
    public static final String OPEN_KEY = "menu.ostrel.open";
    public static final int SHIFT = 24;
    public static final int WIDTH = 204;
    public static final int HEIGHT = 20;

    private static volatile boolean ready;

    /** A widget of the pause screen: the translatable key of its message and its top. */
    public interface MenuWidget extends ScreenPort.Widget {}

    /** The pause screen while its widgets are initialised. */
    public interface PauseMenu extends ScreenPort.InitWidgets {}

    /** Hooks the pause screen; its entry opens a fresh main screen. */
    public static void init() {
        Platform.get().screens().onAfterInit((screen, widgets) -> {
            if ("pause".equals(screen.kind())) {
                afterInit(widgets, OstrelScreen::open);
            }
        });
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }

    /** Moves every widget below "back to game" down 24 px and puts the entry in the gap; true when added. */
    public static boolean afterInit(ScreenPort.InitWidgets menu, Runnable openMainScreen) {
        ScreenPort.Widget back = null;
        for (ScreenPort.Widget w : menu.widgets()) {
            if (RETURN_KEY.equals(w.messageKey())) {
                back = w;
                break;
            }
        }
        if (back == null) {
            return false;
        }
        int y = back.y();
        for (ScreenPort.Widget w : List.copyOf(menu.widgets())) {
            if (w.y() > y) {
                w.setY(w.y() + SHIFT);
            }
        }
        menu.addButton(OPEN_KEY, (menu.width() - WIDTH) / 2, y + SHIFT, WIDTH, HEIGHT, openMainScreen);
        return true;
    }
}
