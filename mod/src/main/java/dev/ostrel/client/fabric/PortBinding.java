package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.LogPort;
import java.util.function.Supplier;

/** Binds one port to the real platform, or keeps the fallback with one log line when it cannot. */
final class PortBinding {
    private PortBinding() {}

    static <T> T bind(String port, Supplier<T> real, T fallback, LogPort log) {
        try {
            return real.get();
        } catch (LinkageError | RuntimeException e) {
            log.log("ostrel", LogPort.Level.WARN, "Ostrel: the " + port + " port is off on this game: " + e, null);
            return fallback;
        }
    }

    /** Runs one registration with the real API; a missing member turns that feature off with one line. */
    static void register(String what, Runnable registration, LogPort log) {
        try {
            registration.run();
        } catch (LinkageError | RuntimeException e) {
            log.log("ostrel", LogPort.Level.WARN, "Ostrel: " + what + " is off on this game: " + e, null);
        }
    }
}
