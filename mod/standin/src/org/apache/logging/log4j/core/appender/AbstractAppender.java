package org.apache.logging.log4j.core.appender;

import java.io.Serializable;
import org.apache.logging.log4j.core.Appender;
import org.apache.logging.log4j.core.Filter;
import org.apache.logging.log4j.core.Layout;

/** The stand-in's appender base: a name, and lines only once started. */
public abstract class AbstractAppender implements Appender {
    private final String name;
    private boolean started;

    protected AbstractAppender(String name, Filter filter, Layout<? extends Serializable> layout, boolean ignoreExceptions) {
        this.name = name;
    }

    @Override
    public String getName() {
        return name;
    }

    public void start() {
        started = true;
    }

    private boolean isStarted() {
        return started;
    }
}
