package dev.ostrel.standin.game;

import org.apache.logging.log4j.LogManager;

/** What other mods log through the game's logging library, as a test steers it. */
public final class StandinLogging {
    private StandinLogging() {}

    /** Another mod's INFO line on its logger, handed to the appenders on that logger. */
    public static void info(String logger, String message) {
        GameInternals.call(org.apache.logging.log4j.core.Logger.class, LogManager.getLogger(logger), "info",
                new Class<?>[] {String.class}, message);
    }
}
