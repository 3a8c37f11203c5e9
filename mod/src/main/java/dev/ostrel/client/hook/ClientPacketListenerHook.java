package dev.ostrel.client.hook;

import dev.ostrel.client.modules.TpsTracker;

/** Feeds the server tick-rate tracker. */
public final class ClientPacketListenerHook {
    private ClientPacketListenerHook() {}

    public static void handleSetTime(long gameTime) {
        TpsTracker.onTimeSync(gameTime);
    }
}
