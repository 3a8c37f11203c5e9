package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.LogPort;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.Consumer;
import org.slf4j.Logger;
import org.slf4j.LoggerFactory;

/**
 * The game's log through the logging API the game and its loader ship; another logger's lines are
 * listened to through the game's logging library (an appender on that logger).
 */
final class Slf4jLogPort implements LogPort {
    private final Map<String, Logger> loggers = new ConcurrentHashMap<>();

    Slf4jLogPort() {
        LoggerFactory.getLogger("ostrel");
    }

    @Override
    public void log(String logger, Level level, String message, Throwable error) {
        Logger l = loggers.computeIfAbsent(logger, LoggerFactory::getLogger);
        switch (level) {
            case DEBUG -> {
                if (error == null) {
                    l.debug(message);
                } else {
                    l.debug(message, error);
                }
            }
            case INFO -> {
                if (error == null) {
                    l.info(message);
                } else {
                    l.info(message, error);
                }
            }
            case WARN -> {
                if (error == null) {
                    l.warn(message);
                } else {
                    l.warn(message, error);
                }
            }
            case ERROR -> {
                if (error == null) {
                    l.error(message);
                } else {
                    l.error(message, error);
                }
            }
        }
    }

    @Override
    public boolean listen(String logger, String name, Consumer<String> lines) {
        return LogLineAppender.attach(logger, name, lines);
    }
}
