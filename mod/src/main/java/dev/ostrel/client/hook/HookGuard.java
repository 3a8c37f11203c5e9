package dev.ostrel.client.hook;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.files.JunctionSafeFiles;
import java.io.IOException;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.Supplier;

/**
 * The guard around every hook body. Each injection of a hook class has its own key ("CameraMixin.calculateFov"):
 * an injection whose own code throws anything is switched off for the rest of the run with one log line,
 * its siblings keep running, and the game goes on as if that injection were not there. The game's own call
 * made inside a hook body is not the hook's code: what it throws reaches the caller as in the game, and it
 * runs once. Out-of-memory errors are rethrown.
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
     * The game's own call inside a hook body that replaces it. The body makes the call through {@link #get},
     * at most once, or leaves it out; the guard learns from it whether the call ran, what it answered and
     * what it threw, so a failure of the game's code is never taken for the hook's.
     */
    public static final class Game<T> {
        private final Supplier<T> call;
        private boolean ran;
        private T result;
        private Throwable failure;

        Game(Supplier<T> call) {
            this.call = call;
        }

        /** Makes the game's call; what it throws goes on to the body and is noted for the guard. */
        public T get() {
            ran = true;
            try {
                T r = call.get();
                result = r;
                return r;
            } catch (Throwable t) {
                failure = t;
                throw t;
            }
        }

        /** {@link #get} for a call without a result. */
        public void run() {
            get();
        }
    }

    /** A hook body that replaces one of the game's calls and makes that call itself when it needs it. */
    @FunctionalInterface
    public interface Replacement<T> {
        T apply(Game<T> game);
    }

    /** {@link Replacement} for a call without a result. */
    @FunctionalInterface
    public interface VoidReplacement {
        void apply(Game<Void> game);
    }

    /**
     * A hook body in place of one of the game's calls. The body gets the game's call and makes it when it
     * wants the game's answer. A failure of the game's call goes on to the caller as the game would have
     * thrown it, even when the body caught it, and the hook stays on. A failure of the hook's own code
     * switches the hook off; the game's call then runs unless the body already made it, in which case its
     * answer is used: either way the game's call runs once.
     */
    public static <T> T call(String key, Replacement<T> body, Supplier<T> game) {
        if (!on(key)) {
            return game.get();
        }
        Game<T> g = new Game<>(game);
        T answer;
        try {
            answer = body.apply(g);
        } catch (Throwable t) {
            if (g.failure != null) {
                throw HookGuard.<RuntimeException>rethrow(g.failure);
            }
            fail(key, t);
            return g.ran ? g.result : game.get();
        }
        if (g.failure != null) {
            throw HookGuard.<RuntimeException>rethrow(g.failure);
        }
        return answer;
    }

    /** {@link #call} for a replaced call without a result. */
    public static void replace(String key, VoidReplacement body, Runnable game) {
        HookGuard.<Void>call(key, g -> {
            body.apply(g);
            return null;
        }, () -> {
            game.run();
            return null;
        });
    }

    /**
     * {@link #call} for file operations, whose hook does the operation itself (junction-safe) in place of
     * the game's. What the operation throws reaches the game as the game's call would have thrown it: an
     * I/O error, and any other failure raised by one of the standard file operations the hook made. Any
     * other failure is the hook's own: it switches the hook off and the game's call runs.
     */
    public static <T> T io(String key, IoCall<T> body, IoCall<T> game) throws IOException {
        if (on(key)) {
            JunctionSafeFiles.forgetFailure();
            try {
                return body.get();
            } catch (IOException e) {
                throw e;
            } catch (Throwable t) {
                if (JunctionSafeFiles.failedWith(t)) {
                    throw HookGuard.<RuntimeException>rethrow(t);
                }
                fail(key, t);
            }
        }
        return game.get();
    }

    /** {@link #io} for a file operation that reports failure by its answer, not by an I/O error. */
    public static <T> T file(String key, Supplier<T> body, Supplier<T> game) {
        if (on(key)) {
            JunctionSafeFiles.forgetFailure();
            try {
                return body.get();
            } catch (Throwable t) {
                if (JunctionSafeFiles.failedWith(t)) {
                    throw HookGuard.<RuntimeException>rethrow(t);
                }
                fail(key, t);
            }
        }
        return game.get();
    }

    /** Throws any throwable unchanged; the caller's {@code throw} only tells the compiler this never returns. */
    @SuppressWarnings("unchecked")
    private static <E extends Throwable> E rethrow(Throwable t) throws E {
        throw (E) t;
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
