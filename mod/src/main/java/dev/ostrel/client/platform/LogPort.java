package dev.ostrel.client.platform;

/** The game's log. */
public interface LogPort {
    enum Level { DEBUG, INFO, WARN, ERROR }

    void log(String logger, Level level, String message, Throwable error);

    /**
     * Attaches a listener named {@code name} that gets the formatted text of every line another
     * logger writes; false when this log cannot reach that logger's lines.
     */
    default boolean listen(String logger, String name, java.util.function.Consumer<String> lines) {
        return false;
    }
}
