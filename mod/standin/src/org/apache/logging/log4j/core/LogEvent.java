package org.apache.logging.log4j.core;

import org.apache.logging.log4j.message.Message;

/** One line a logger wrote. */
public interface LogEvent {
    String getLoggerName();

    Message getMessage();
}
