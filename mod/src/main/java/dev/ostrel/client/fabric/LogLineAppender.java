package dev.ostrel.client.fabric;

import java.util.function.Consumer;
import org.apache.logging.log4j.LogManager;
import org.apache.logging.log4j.core.LogEvent;
import org.apache.logging.log4j.core.appender.AbstractAppender;

/** Hands the formatted text of each line a logger writes to a listener; a listener's failure stays here. */
final class LogLineAppender extends AbstractAppender {
    private final Consumer<String> lines;

    /**
     * Attaches a started appender of that name to the game's logger of that name; false when the game's
     * logging library is not the one this reaches.
     */
    static boolean attach(String logger, String name, Consumer<String> lines) {
        try {
            if (!(LogManager.getLogger(logger) instanceof org.apache.logging.log4j.core.Logger target)) {
                return false;
            }
            LogLineAppender appender = new LogLineAppender(name, lines);
            appender.start();
            target.addAppender(appender);
            return true;
        } catch (LinkageError | RuntimeException e) {
            return false;
        }
    }

    private LogLineAppender(String name, Consumer<String> lines) {
        super(name, null, null, true);
        this.lines = lines;
    }

    @Override
    public void append(LogEvent event) {
        try {
            if (event != null && event.getMessage() != null) {
                lines.accept(event.getMessage().getFormattedMessage());
            }
        } catch (RuntimeException e) {
            // a listener never breaks the logger it listens to
        }
    }
}
