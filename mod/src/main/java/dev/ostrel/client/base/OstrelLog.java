package dev.ostrel.client.base;

import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.Platform;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;

/**
 * A named logger writing through the game's log port. Messages use "{}" placeholders; a trailing
 * Throwable argument beyond the placeholders is logged as the error.
 */
public final class OstrelLog {
    private final String name;
    private final Set<String> onceKeys = ConcurrentHashMap.newKeySet();

    public OstrelLog(String name) {
        this.name = name;
    }

    public String name() {
        return name;
    }

    public void debug(String message, Object... args) {
        emit(LogPort.Level.DEBUG, message, args);
    }

    public void info(String message, Object... args) {
        emit(LogPort.Level.INFO, message, args);
    }

    public void warn(String message, Object... args) {
        emit(LogPort.Level.WARN, message, args);
    }

    public void error(String message, Object... args) {
        emit(LogPort.Level.ERROR, message, args);
    }

    /** Warns the first time a key is seen and logs later repeats at debug level. */
    public void warnOnce(String key, String message, Object... args) {
        emit(onceKeys.add(key) ? LogPort.Level.WARN : LogPort.Level.DEBUG, message, args);
    }

    private void emit(LogPort.Level level, String message, Object[] args) {
        Throwable error = null;
        int holes = countHoles(message);
        if (args.length > holes && args[args.length - 1] instanceof Throwable t) {
            error = t;
        }
        Platform.get().logs().log(name, level, format(message, args), error);
    }

    private static int countHoles(String message) {
        int n = 0;
        for (int i = message.indexOf("{}"); i >= 0; i = message.indexOf("{}", i + 2)) {
            n++;
        }
        return n;
    }

    /** Fills each "{}" with the next argument, in order. */
    public static String format(String message, Object... args) {
        StringBuilder out = new StringBuilder(message.length() + 16);
        int from = 0;
        int arg = 0;
        for (int i = message.indexOf("{}"); i >= 0 && arg < args.length; i = message.indexOf("{}", from)) {
            out.append(message, from, i).append(args[arg++]);
            from = i + 2;
        }
        return out.append(message, from, message.length()).toString();
    }
}
