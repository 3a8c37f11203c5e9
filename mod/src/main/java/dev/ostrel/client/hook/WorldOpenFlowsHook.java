package dev.ostrel.client.hook;

import dev.ostrel.client.perf.JoinSpan;

/** Stamps the start of a singleplayer join. */
public final class WorldOpenFlowsHook {
    private WorldOpenFlowsHook() {}

    public static void openWorld() {
        JoinSpan.stampSingleplayerJoin();
    }
}
