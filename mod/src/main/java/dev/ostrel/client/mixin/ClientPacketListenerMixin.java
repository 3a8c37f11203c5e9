package dev.ostrel.client.mixin;

import dev.ostrel.client.features.modules.TpsTracker;

/** Feeds the server tick-rate tracker. */
public final class ClientPacketListenerMixin {
    private ClientPacketListenerMixin() {}

    public static void ostrel$handleSetTime(long gameTime) {
        TpsTracker.onTimeSync(gameTime);
    }
}
