package dev.ostrel.client.platform;

/** Time as the client sees it: monotonic nanoseconds and wall-clock milliseconds. */
public interface MonotonicClock {
    long nanoTime();

    long currentTimeMillis();

    MonotonicClock SYSTEM = new MonotonicClock() {
        @Override
        public long nanoTime() {
            return System.nanoTime();
        }

        @Override
        public long currentTimeMillis() {
            return System.currentTimeMillis();
        }
    };
}
