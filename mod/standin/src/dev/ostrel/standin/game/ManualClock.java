package dev.ostrel.standin.game;

import dev.ostrel.client.platform.MonotonicClock;

/** A clock that moves only when the game or a test moves it. */
final class ManualClock implements MonotonicClock {
    private long nanos = 1_000_000_000L;
    private long wallMillis = 1_767_225_600_000L;

    synchronized void advanceMillis(long millis) {
        nanos += millis * 1_000_000L;
        wallMillis += millis;
    }

    /** Moves by a span finer than a millisecond; the wall clock keeps whole milliseconds. */
    synchronized void advanceNanos(long span) {
        long before = nanos / 1_000_000L;
        nanos += span;
        wallMillis += nanos / 1_000_000L - before;
    }

    @Override
    public synchronized long nanoTime() {
        return nanos;
    }

    @Override
    public synchronized long currentTimeMillis() {
        return wallMillis;
    }
}
