package dev.ostrel.client.hook;

import dev.ostrel.client.perf.JoinSmoothing;

/** Holds back staged uploads while a join burst runs. */
public final class SectionUploadBurstHook {
    private SectionUploadBurstHook() {}

    public static boolean uploadStagedAllocations(boolean value) {
        return JoinSmoothing.uploadStaged(value);
    }
}
