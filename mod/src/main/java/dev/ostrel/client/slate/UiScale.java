package dev.ostrel.client.slate;

/** The one scale factor that sizes screens and the HUD to the display. */
public final class UiScale {
    private UiScale() {}

    public static final float REF_W = 1440, REF_H = 1080;
    public static final float MENU_FLOOR = 0.85f, HUD_FLOOR = 0.75f, FIT_FLOOR = 0.3f;

    public static float window(int fbW, int fbH) {
        return Math.max(MENU_FLOOR, Math.min(fbH / REF_H, fbW / REF_W));
    }

    /** Softens a GUI scale smaller than the automatic one; a larger one changes nothing. */
    public static float guiFactor(int gui, int auto) {
        return (float) Math.sqrt(Math.min(1.0, Math.max(1, gui) / (double) Math.max(1, auto)));
    }

    /** The largest GUI scale the game picks for a window automatically (each step needs 320 × 240). */
    public static int autoScale(int fbW, int fbH) {
        int s = 1;
        while (fbW / (s + 1) >= 320 && fbH / (s + 1) >= 240) {
            s++;
        }
        return s;
    }

    public static float hud(int fbW, int fbH, int gui) {
        return Math.max(HUD_FLOOR, window(fbW, fbH) * guiFactor(gui, autoScale(fbW, fbH)));
    }

    public static float overlay(int fbW, int fbH, int gui) {
        return Math.max(MENU_FLOOR, window(fbW, fbH) * guiFactor(gui, autoScale(fbW, fbH)));
    }

    /** The menu factor, relaxed below its floor only as far as the minimum content needs. */
    public static float menu(int fbW, int fbH, int gui, float minWidthDp, float minHeightDp) {
        float want = Math.max(MENU_FLOOR, window(fbW, fbH) * guiFactor(gui, autoScale(fbW, fbH)));
        return Math.max(FIT_FLOOR, Math.min(want, Math.min(fbW / minWidthDp, fbH / minHeightDp)));
    }
}
