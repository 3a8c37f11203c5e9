package org.apache.logging.log4j.message;

/** The text of a line. */
public interface Message {
    String getFormattedMessage();
}
