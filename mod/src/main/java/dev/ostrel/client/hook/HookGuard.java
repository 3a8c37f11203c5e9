package dev.ostrel.client.hook;

import dev.ostrel.client.base.OstrelLog;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.Supplier;

/**
 * The guard around every hook body: a hook that throws anything is switched off for the rest of the run
 * with one log line, and the game goes on as if the hook were not there.
 */
public final class HookGuard {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static final Set<String> OFF = ConcurrentHashMap.newKeySet();

    private HookGuard() {}

    /** Whether the hook of that simple class name still runs. */
    public static boolean on(String hook) {
        return OFF.isEmpty() || !OFF.contains(hook);
    }

    /** Switches the hook off after it threw; logs only the first time. */
    public static void fail(String hook, Throwable error) {
        if (OFF.add(hook)) {
            LOG.warn("Ostrel: hook {} failed and is switched off: {}", hook, String.valueOf(error));
        }
    }

    /**
     * Switches off a hook whose effect needs game objects the ports do not reach on this platform; it
     * attaches where it belongs but does nothing.
     */
    public static void unported(String hook) {
        if (OFF.add(hook)) {
            LOG.info("Ostrel: hook {} is not bound to this game; its feature is off", hook);
        }
    }

    /** Runs a hook body the way a woven hook runs it. */
    public static void run(String hook, Runnable body) {
        if (on(hook)) {
            try {
                body.run();
            } catch (Throwable t) {
                fail(hook, t);
            }
        }
    }

    /** A hook body with a result; the fallback is what the game would have used without the hook. */
    public static <T> T value(String hook, T fallback, Supplier<T> body) {
        if (on(hook)) {
            try {
                return body.get();
            } catch (Throwable t) {
                fail(hook, t);
            }
        }
        return fallback;
    }

    /** Whether the hook was switched off; for tests and diagnostics. */
    public static boolean switchedOff(String hook) {
        return OFF.contains(hook);
    }
}
