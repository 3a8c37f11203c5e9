package org.apache.logging.log4j.core;

import org.apache.logging.log4j.message.Message;

public interface LogEvent {
    String getLoggerName();

    Message getMessage();
}
