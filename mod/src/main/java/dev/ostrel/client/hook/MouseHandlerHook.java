package dev.ostrel.client.hook;

import dev.ostrel.client.modules.Freecam;
import dev.ostrel.client.modules.InputTracker;
import dev.ostrel.client.modules.Zoom;

/** Feeds the input tracker; freecam and zoom may take scrolls and mouse movement. */
public final class MouseHandlerHook {
    private MouseHandlerHook() {}

    public static void onButton(int button, boolean pressed) {
        InputTracker.onButton(button, pressed);
    }

    /** True cancels the game's scroll handling. */
    public static boolean onScroll(boolean grabbed, double amount) {
        return grabbed && (Freecam.consumeScroll(amount) || Zoom.consumeScroll(amount));
    }

    public static double handleAccumulatedMovement(double delta) {
        return Zoom.scaleLook(delta);
    }

    /** True cancels turning the player: freecam turns the camera instead. */
    public static boolean turnPlayer(double dx, double dy) {
        return Freecam.turnCamera(dx, dy);
    }
}
