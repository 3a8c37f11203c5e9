package dev.ostrel.client.hook;

import dev.ostrel.client.perf.PresentTimer;

/** Times the presentation (the swap). */
public final class GpuSurfacePresentHook {
    private GpuSurfacePresentHook() {}

    public static void presentStart() {
        PresentTimer.presentStart();
    }

    public static void presentReturn() {
        PresentTimer.presentEnd();
    }
}
