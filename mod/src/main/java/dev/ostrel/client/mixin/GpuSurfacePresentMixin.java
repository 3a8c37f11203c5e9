package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.PresentTimer;

/** Times the presentation (the swap). */
public final class GpuSurfacePresentMixin {
    private GpuSurfacePresentMixin() {}

    public static void ostrel$presentStart() {
        PresentTimer.presentStart();
    }

    public static void ostrel$presentReturn() {
        PresentTimer.presentEnd();
    }
}
