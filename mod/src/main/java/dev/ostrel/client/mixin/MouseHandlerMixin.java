package dev.ostrel.client.mixin;

import dev.ostrel.client.features.modules.Freecam;
import dev.ostrel.client.features.modules.InputTracker;
import dev.ostrel.client.features.modules.Zoom;

/** Feeds the input tracker; freecam and zoom may take scrolls and mouse movement. */
public final class MouseHandlerMixin {
    private MouseHandlerMixin() {}

    public static void ostrel$onButton(int button, boolean pressed) {
        InputTracker.onButton(button, pressed);
    }

    /** True cancels the game's scroll handling. */
    public static boolean ostrel$onScroll(boolean grabbed, double amount) {
        return grabbed && (Freecam.consumeScroll(amount) || Zoom.consumeScroll(amount));
    }

    public static double ostrel$handleAccumulatedMovement(double delta) {
        return Zoom.scaleLook(delta);
    }

    /** True cancels turning the player: freecam turns the camera instead. */
    public static boolean ostrel$turnPlayer(double dx, double dy) {
        return Freecam.turnCamera(dx, dy);
    }
}
