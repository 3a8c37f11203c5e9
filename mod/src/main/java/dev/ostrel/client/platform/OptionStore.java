package dev.ostrel.client.platform;

/** The game's option store (options.txt). */
public interface OptionStore {
    String CHAT_SCALE = "chatScale";
    String CHAT_HEIGHT_UNFOCUSED = "chatHeightUnfocused";
    String TEXT_BACKGROUND_OPACITY = "textBackgroundOpacity";
    String GAMMA = "gamma";

    /** A numeric option, or the fallback when the game has no such option. */
    double number(String key, double fallback);

    void setNumber(String key, double value);

    /** A choice or switch option as text ("FANCY", "true"), or the fallback when the game has none. */
    default String choice(String key, String fallback) {
        return fallback;
    }

    default void setChoice(String key, String value) {}

    /** The option's own inclusive integer range, or null when it exposes none. */
    default int[] intRange(String key) {
        return null;
    }

    /** Writes the options to disk. */
    void save();
}
