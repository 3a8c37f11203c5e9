package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.LogPort;
import java.util.function.Supplier;

/**
 * The calls of one port into the game. A member missing in this game (a linkage error) switches the
 * port off for good with one log line naming it; from then on, and whenever the game has nothing to
 * answer with yet (the real call returns null), the fallback answers.
 */
final class GameCalls {
    private final String port;
    private final LogPort log;
    private volatile boolean off;

    GameCalls(String port, LogPort log) {
        this.port = port;
        this.log = log;
    }

    <T> T get(Supplier<T> real, Supplier<T> otherwise) {
        if (off) {
            return otherwise.get();
        }
        T value;
        try {
            value = real.get();
        } catch (LinkageError e) {
            switchOff(e);
            return otherwise.get();
        }
        return value == null ? otherwise.get() : value;
    }

    boolean off() {
        return off;
    }

    private synchronized void switchOff(LinkageError e) {
        if (!off) {
            off = true;
            log.log("ostrel", LogPort.Level.WARN, "Ostrel: the " + port + " port is off on this game: " + e, null);
        }
    }
}
