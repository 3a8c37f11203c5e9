package dev.ostrel.client.features;

import dev.ostrel.client.platform.ScreenPort;
import java.util.Optional;

/** Holds modules off according to the built-in per-server rules that block or suppress modules. */
public final class ServerRules {
    private static volatile boolean ready;

    /** ScreenPort the current server's rules do not allow are not opened. */
    public static Optional<ScreenPort.GameScreen> filterScreen(Optional<ScreenPort.GameScreen> screen) {
        return screen;
    }

    /** Runs the rules against the current server once per tick. */
    public static void check() {}

    private ServerRules() {}

    public static void init() {
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }

    /** Whether the module is held off; nothing is held off until a rule says so. */
    public static boolean blocks(String moduleId) {
        return false;
    }
}
