package dev.ostrel.client.hook.compat;

import dev.ostrel.client.perf.PerfTweaks;

/** With cull-tree slack on, the section distance test gets 2 sections of slack. */
public final class SodiumCullTreeSlackHook {
    private SodiumCullTreeSlackHook() {}

    public static int abs(int d) {
        int a = Math.abs(d);
        return PerfTweaks.cullTreeSlack() ? Math.max(0, a - 2) : a;
    }
}
