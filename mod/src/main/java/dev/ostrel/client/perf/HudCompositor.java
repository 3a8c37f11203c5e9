package dev.ostrel.client.perf;

/** Renders the HUD into its own texture at a capped rate and reuses the frame. */
public final class HudCompositor {
    private HudCompositor() {}

    public static void renderPending() {}

    /** Whether this frame reuses the cached HUD instead of extracting it again. */
    public static boolean useCachedFrame() {
        return false;
    }

    public static void afterReset() {}

    /** The state HUD extraction writes into (the compositor's own during a capture). */
    public static <T> T redirectState(T state) {
        return state;
    }

    /** Whether an element goes to the live state instead of the capture. */
    public static boolean divert(Object element) {
        return false;
    }

    /** The render target the GUI renderer draws into. */
    public static <T> T target(T main) {
        return main;
    }
}
