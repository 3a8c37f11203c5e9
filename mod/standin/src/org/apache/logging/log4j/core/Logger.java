package org.apache.logging.log4j.core;

import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;
import org.apache.logging.log4j.message.Message;

/** The stand-in's logger: it hands each line to the appenders added to it. */
public class Logger implements org.apache.logging.log4j.Logger {
    private final String name;
    private final List<Appender> appenders = new CopyOnWriteArrayList<>();

    public Logger(String name) {
        this.name = name;
    }

    @Override
    public String getName() {
        return name;
    }

    public void addAppender(Appender appender) {
        appenders.add(appender);
    }

    @Override
    public void info(String message) {
        Message m = () -> message;
        LogEvent event = new LogEvent() {
            @Override
            public String getLoggerName() {
                return name;
            }

            @Override
            public Message getMessage() {
                return m;
            }
        };
        for (Appender a : appenders) {
            // as the real library does, an appender that was never started gets nothing
            if (!(a instanceof org.apache.logging.log4j.core.appender.AbstractAppender base) || base.isStarted()) {
                a.append(event);
            }
        }
    }
}
