package dev.ostrel.client.hook;

import dev.ostrel.client.base.OstrelLog;
import java.io.IOException;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.Supplier;

/**
 * The guard around every hook body. Each injection of a hook class has its own key ("CameraMixin.calculateFov"):
 * an injection that throws anything is switched off for the rest of the run with one log line, its
 * siblings keep running, and the game goes on as if that injection were not there. Out-of-memory errors
 * are rethrown.
 */
public final class HookGuard {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static final Set<String> OFF = ConcurrentHashMap.newKeySet();

    private HookGuard() {}

    /** A hook body or the game's own call that may fail with the I/O error the game expects. */
    @FunctionalInterface
    public interface IoCall<T> {
        T get() throws IOException;
    }

    /** Whether the injection of that key still runs. */
    public static boolean on(String key) {
        return OFF.isEmpty() || !OFF.contains(key);
    }

    /** Switches the injection off after it threw; logs only the first time. Out-of-memory errors go on up. */
    public static void fail(String key, Throwable error) {
        if (error instanceof OutOfMemoryError oom) {
            throw oom;
        }
        if (OFF.add(key)) {
            LOG.warn("Ostrel: hook {} failed and is switched off: {}", key, String.valueOf(error));
        }
    }

    /**
     * Switches off an injection whose effect needs game objects the ports do not reach on this platform;
     * it attaches where it belongs but does nothing. Its siblings are not touched.
     */
    public static void unported(String key) {
        if (!OFF.contains(key) && OFF.add(key)) {
            LOG.info("Ostrel: hook {} is not bound to this game; its feature is off", key);
        }
    }

    /** Runs a hook body; true when it ran to its end, false when it is off or just failed. */
    public static boolean run(String key, Runnable body) {
        if (on(key)) {
            try {
                body.run();
                return true;
            } catch (Throwable t) {
                fail(key, t);
            }
        }
        return false;
    }

    /** A hook body with a result; the fallback is what the game would have used without the hook. */
    public static <T> T value(String key, T fallback, Supplier<T> body) {
        if (on(key)) {
            try {
                return body.get();
            } catch (Throwable t) {
                fail(key, t);
            }
        }
        return fallback;
    }

    /**
     * A hook body in place of one of the game's calls: the game's own call runs only when the hook is off
     * or has just failed.
     */
    public static <T> T call(String key, Supplier<T> body, Supplier<T> game) {
        if (on(key)) {
            try {
                return body.get();
            } catch (Throwable t) {
                fail(key, t);
            }
        }
        return game.get();
    }

    /**
     * {@link #call} for file operations: an I/O error of the hook's own operation reaches the game as the
     * game's call would have thrown it; anything else switches the hook off and the game's call runs.
     */
    public static <T> T io(String key, IoCall<T> body, IoCall<T> game) throws IOException {
        if (on(key)) {
            try {
                return body.get();
            } catch (IOException e) {
                throw e;
            } catch (Throwable t) {
                fail(key, t);
            }
        }
        return game.get();
    }

    /** The keys switched off so far. */
    static Set<String> switchedOffKeys() {
        return Set.copyOf(OFF);
    }

    /** Switches back on every injection switched off after the given keys were; for tests that switch some off. */
    static void restore(Set<String> keys) {
        OFF.retainAll(keys);
    }

    /** Whether the injection of that key was switched off; for tests and diagnostics. */
    public static boolean switchedOff(String key) {
        return OFF.contains(key);
    }
}
