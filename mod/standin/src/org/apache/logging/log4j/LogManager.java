package org.apache.logging.log4j;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** The stand-in's logging library: one logger per name. */
public class LogManager {
    private static final Map<String, org.apache.logging.log4j.core.Logger> LOGGERS = new ConcurrentHashMap<>();

    public static Logger getLogger(String name) {
        return LOGGERS.computeIfAbsent(name, org.apache.logging.log4j.core.Logger::new);
    }
}
