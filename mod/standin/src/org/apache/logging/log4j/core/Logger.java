package org.apache.logging.log4j.core;

import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;
import org.apache.logging.log4j.message.Message;

/** The stand-in's logger: it hands each line to the appenders added to it. */
public class Logger implements org.apache.logging.log4j.Logger {
    private final String name;
    private final List<Appender> appenders = new CopyOnWriteArrayList<>();

    private Logger() {
        this("");
    }

    private Logger(String name) {
        this.name = name;
    }

    @Override
    public String getName() {
        return name;
    }

    public void addAppender(Appender appender) {
        appenders.add(appender);
    }

    private static boolean started(org.apache.logging.log4j.core.appender.AbstractAppender appender) {
        try {
            java.lang.reflect.Method m = org.apache.logging.log4j.core.appender.AbstractAppender.class
                    .getDeclaredMethod("isStarted");
            m.setAccessible(true);
            return (Boolean) m.invoke(appender);
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException(e);
        }
    }

    /** A line another mod logs at INFO through this logger; the stand-in's logging emits it here. */
    private void info(String message) {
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
            if (!(a instanceof org.apache.logging.log4j.core.appender.AbstractAppender base) || started(base)) {
                a.append(event);
            }
        }
    }
}
