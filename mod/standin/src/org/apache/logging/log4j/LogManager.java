package org.apache.logging.log4j;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** The stand-in's logging library: one logger per name. */
public class LogManager {
    private LogManager() {}

    private static final Map<String, org.apache.logging.log4j.core.Logger> LOGGERS = new ConcurrentHashMap<>();

    public static Logger getLogger(String name) {
        return LOGGERS.computeIfAbsent(name, n -> {
            try {
                java.lang.reflect.Constructor<org.apache.logging.log4j.core.Logger> k =
                        org.apache.logging.log4j.core.Logger.class.getDeclaredConstructor(String.class);
                k.setAccessible(true);
                return k.newInstance(n);
            } catch (ReflectiveOperationException e) {
                throw new IllegalStateException(e);
            }
        });
    }
}
