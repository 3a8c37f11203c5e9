package org.apache.logging.log4j.core.appender;

import java.io.Serializable;
import org.apache.logging.log4j.core.Appender;
import org.apache.logging.log4j.core.Filter;
import org.apache.logging.log4j.core.Layout;

public abstract class AbstractAppender implements Appender {
    protected AbstractAppender(String name, Filter filter, Layout<? extends Serializable> layout, boolean ignoreExceptions) {}

    @Override
    public String getName() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void start() {
        throw new UnsupportedOperationException("compile-only");
    }
}
