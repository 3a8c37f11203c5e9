package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.JoinSpan;

/** Stamps the start of a singleplayer join. */
public final class WorldOpenFlowsMixin {
    private WorldOpenFlowsMixin() {}

    public static void ostrel$openWorld() {
        JoinSpan.stampSingleplayerJoin();
    }
}
