package org.apache.logging.log4j;

public class LogManager {
    public static Logger getLogger(String name) {
        throw new UnsupportedOperationException("compile-only");
    }
}
