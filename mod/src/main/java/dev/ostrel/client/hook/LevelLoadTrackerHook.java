package dev.ostrel.client.hook;

import dev.ostrel.client.perf.JoinSmoothing;

/** Sets the loading screen's close delay to 0 ms when instant close is on. */
public final class LevelLoadTrackerHook {
    private LevelLoadTrackerHook() {}

    public static int closeDelay(int delayMillis) {
        return JoinSmoothing.closeDelayMillis(delayMillis);
    }
}
