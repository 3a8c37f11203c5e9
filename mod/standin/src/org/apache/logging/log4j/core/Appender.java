package org.apache.logging.log4j.core;

/** Where a logger's lines go. */
public interface Appender {
    void append(LogEvent event);

    String getName();
}
