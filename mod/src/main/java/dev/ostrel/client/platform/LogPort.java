package dev.ostrel.client.platform;

/** The game's log. */
public interface LogPort {
    enum Level { DEBUG, INFO, WARN, ERROR }

    void log(String logger, Level level, String message, Throwable error);
}
