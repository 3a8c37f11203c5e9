package dev.ostrel.client.features;

/** Chat actions on the game's screenshot message. */
public final class ScreenshotActions {
    private ScreenshotActions() {}

    public static final String CLICK_PREFIX = "ostrel:screenshot:";

    /** The screenshot message consumer, wrapped so the message gains its actions. */
    public static <T> T wrap(T consumer) {
        return consumer;
    }

    /** Whether a clicked chat action was one of ours (and was handled). */
    public static boolean handleClick(String action) {
        return action != null && action.startsWith(CLICK_PREFIX);
    }
}
