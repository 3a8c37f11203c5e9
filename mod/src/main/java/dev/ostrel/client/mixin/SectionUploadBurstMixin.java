package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.JoinSmoothing;

/** Holds back staged uploads while a join burst runs. */
public final class SectionUploadBurstMixin {
    private SectionUploadBurstMixin() {}

    public static boolean ostrel$uploadStagedAllocations(boolean value) {
        return JoinSmoothing.uploadStaged(value);
    }
}
