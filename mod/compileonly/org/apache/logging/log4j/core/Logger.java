package org.apache.logging.log4j.core;

public class Logger implements org.apache.logging.log4j.Logger {
    private Logger() {}

    @Override
    public String getName() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void addAppender(Appender appender) {
        throw new UnsupportedOperationException("compile-only");
    }
}
