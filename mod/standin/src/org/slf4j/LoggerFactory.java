package org.slf4j;

import dev.ostrel.client.platform.LogPort;
import dev.ostrel.standin.game.StandinClient;

/** The stand-in's logging API: every logger writes to the game's log. */
public final class LoggerFactory {
    private LoggerFactory() {}

    public static Logger getLogger(String name) {
        return new Logger() {
            @Override
            public boolean isDebugEnabled() {
                return true;
            }

            @Override
            public void debug(String msg) {
                StandinClient.log(name, LogPort.Level.DEBUG, msg, null);
            }

            @Override
            public void debug(String msg, Throwable t) {
                StandinClient.log(name, LogPort.Level.DEBUG, msg, t);
            }

            @Override
            public void info(String msg) {
                StandinClient.log(name, LogPort.Level.INFO, msg, null);
            }

            @Override
            public void info(String msg, Throwable t) {
                StandinClient.log(name, LogPort.Level.INFO, msg, t);
            }

            @Override
            public void warn(String msg) {
                StandinClient.log(name, LogPort.Level.WARN, msg, null);
            }

            @Override
            public void warn(String msg, Throwable t) {
                StandinClient.log(name, LogPort.Level.WARN, msg, t);
            }

            @Override
            public void error(String msg) {
                StandinClient.log(name, LogPort.Level.ERROR, msg, null);
            }

            @Override
            public void error(String msg, Throwable t) {
                StandinClient.log(name, LogPort.Level.ERROR, msg, t);
            }
        };
    }
}
