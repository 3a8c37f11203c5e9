package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.JoinSmoothing;

/** Sets the loading screen's close delay to 0 ms when instant close is on. */
public final class LevelLoadTrackerMixin {
    private LevelLoadTrackerMixin() {}

    public static int ostrel$closeDelay(int delayMillis) {
        return JoinSmoothing.closeDelayMillis(delayMillis);
    }
}
