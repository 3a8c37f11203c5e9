package dev.ostrel.standin.game;

/** A clock that moves only when the game or a test moves it. */
final class ManualClock {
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

    synchronized long nanoTime() {
        return nanos;
    }

    synchronized long currentTimeMillis() {
        return wallMillis;
    }
}
