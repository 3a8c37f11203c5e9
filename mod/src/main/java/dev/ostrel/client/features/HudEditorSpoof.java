package dev.ostrel.client.features;

/** The HUD editor's preview pass, during which the game reports no open screen. */
public final class HudEditorSpoof {
    private HudEditorSpoof() {}

    private static volatile boolean active;
    private static volatile boolean wanted;

    public static void begin() {
        active = wanted;
    }

    public static void end() {
        active = false;
    }

    public static boolean hidesScreen() {
        return active;
    }

    public static void setWanted(boolean on) {
        wanted = on;
    }
}
