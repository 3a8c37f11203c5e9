package org.apache.logging.log4j;

public class LogManager {
    private LogManager() {}

    public static Logger getLogger(String name) {
        throw new UnsupportedOperationException("compile-only");
    }
}
