package dev.ostrel.client.ui;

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
    public interface MenuWidget {
        String messageKey();

        int y();

        void setY(int y);
    }

    /** The pause screen while its widgets are initialised. */
    public interface PauseMenu {
        int width();

        List<? extends MenuWidget> widgets();

        void addButton(String messageKey, int x, int y, int width, int height, Runnable onPress);
    }

    public static void init() {
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }

    /** Moves every widget below "back to game" down 24 px and puts the entry in the gap; true when added. */
    public static boolean afterInit(PauseMenu menu, Runnable openMainScreen) {
        MenuWidget back = null;
        for (MenuWidget w : menu.widgets()) {
            if (RETURN_KEY.equals(w.messageKey())) {
                back = w;
                break;
            }
        }
        if (back == null) {
            return false;
        }
        int y = back.y();
        for (MenuWidget w : List.copyOf(menu.widgets())) {
            if (w.y() > y) {
                w.setY(w.y() + SHIFT);
            }
        }
        menu.addButton(OPEN_KEY, (menu.width() - WIDTH) / 2, y + SHIFT, WIDTH, HEIGHT, openMainScreen);
        return true;
    }
}
