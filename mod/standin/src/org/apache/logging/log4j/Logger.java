package org.apache.logging.log4j;

/** A logger of the stand-in's logging library. */
public interface Logger {
    String getName();
}
