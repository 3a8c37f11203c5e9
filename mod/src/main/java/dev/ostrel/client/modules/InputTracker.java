package dev.ostrel.client.modules;

import dev.ostrel.client.platform.Platform;
import java.util.ArrayDeque;
import java.util.function.LongSupplier;

/** Click rates of the left and right mouse buttons: presses in the last second. */
public final class InputTracker {
    private InputTracker() {}

    private static final ArrayDeque<Long> LEFT = new ArrayDeque<>();
    private static final ArrayDeque<Long> RIGHT = new ArrayDeque<>();
    private static volatile boolean leftDown;
    private static volatile boolean rightDown;
    private static volatile long clicks;
    private static volatile LongSupplier millis = () -> Platform.get().clock().currentTimeMillis();

    public static void onButton(int button, boolean pressed) {
        if (button != 0 && button != 1) {
            return;
        }
        ArrayDeque<Long> q = button == 0 ? LEFT : RIGHT;
        if (button == 0) {
            leftDown = pressed;
        } else {
            rightDown = pressed;
        }
        if (!pressed) {
            return;
        }
        clicks++;
        long now = millis.getAsLong();
        synchronized (q) {
            q.addLast(now);
            trim(q, now);
        }
    }

    private static void trim(ArrayDeque<Long> q, long now) {
        while (!q.isEmpty() && now - q.peekFirst() >= 1000) {
            q.removeFirst();
        }
    }

    private static int rate(ArrayDeque<Long> q) {
        long now = millis.getAsLong();
        synchronized (q) {
            trim(q, now);
            return q.size();
        }
    }

    public static int leftCps() {
        return rate(LEFT);
    }

    public static int rightCps() {
        return rate(RIGHT);
    }

    public static boolean leftDown() {
        return leftDown;
    }

    public static boolean rightDown() {
        return rightDown;
    }

    public static long clicks() {
        return clicks;
    }

    static void reset(LongSupplier clock) {
        millis = clock;
        synchronized (LEFT) {
            LEFT.clear();
        }
        synchronized (RIGHT) {
            RIGHT.clear();
        }
        leftDown = rightDown = false;
    }
}
