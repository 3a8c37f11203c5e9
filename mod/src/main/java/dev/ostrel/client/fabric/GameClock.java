package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.MonotonicClock;
import net.minecraft.util.Util;

/**
 * Time as the game keeps it: its own monotonic time source (the one its frame timing and animations read)
 * and its wall clock. Both are read once when the clock is bound, so a game without them leaves the clock
 * to the fallback; a member that goes missing later switches to the fallback for good, with one line.
 */
final class GameClock implements MonotonicClock {
    private final MonotonicClock fallback;
    private final LogPort log;
    private volatile boolean off;

    GameClock(MonotonicClock fallback, LogPort log) {
        this.fallback = fallback;
        this.log = log;
        Util.getNanos();
        Util.getEpochMillis();
    }

    @Override
    public long nanoTime() {
        if (!off) {
            try {
                return Util.getNanos();
            } catch (LinkageError e) {
                switchOff(e);
            }
        }
        return fallback.nanoTime();
    }

    @Override
    public long currentTimeMillis() {
        if (!off) {
            try {
                return Util.getEpochMillis();
            } catch (LinkageError e) {
                switchOff(e);
            }
        }
        return fallback.currentTimeMillis();
    }

    private synchronized void switchOff(LinkageError e) {
        if (!off) {
            off = true;
            log.log("ostrel", LogPort.Level.WARN, "Ostrel: the clock port is off on this game: " + e, null);
        }
    }
}
