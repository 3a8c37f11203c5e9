package dev.ostrel.client.molang;

import dev.ostrel.client.base.OstrelLog;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.Consumer;

/** One-time warnings of the expression engine. */
public final class MolangLog {
    static final int MAX_KEYS = 4096;
    private static final OstrelLog DEFAULT_LOG = new OstrelLog("ostrel.molang");
    private static final Consumer<String> DEFAULT_SINK = DEFAULT_LOG::warn;
    private static final Set<String> KEYS = ConcurrentHashMap.newKeySet();
    private static volatile Consumer<String> sink = DEFAULT_SINK;

    private MolangLog() {}

    /** Sends the message unless a warning with this key was sent before, or the key set is full. */
    public static void warnOnce(String key, String message) {
        if (KEYS.size() >= MAX_KEYS || !KEYS.add(key)) {
            return;
        }
        sink.accept(message);
    }

    /** Replaces the sink; null restores the default one. */
    public static void setSink(Consumer<String> consumer) {
        sink = consumer == null ? DEFAULT_SINK : consumer;
    }

    public static void resetOnce() {
        KEYS.clear();
    }
}
