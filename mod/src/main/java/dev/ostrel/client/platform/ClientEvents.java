package dev.ostrel.client.platform;

import java.util.function.Consumer;

/** Client life-cycle and message events. */
public interface ClientEvents {
    void onStartTick(Runnable callback);

    void onEndTick(Runnable callback);

    void onClientStarted(Runnable callback);

    void onClientStopping(Runnable callback);

    /** A chat message from a player arrived. */
    void onChatMessage(Consumer<String> callback);

    /** A game (system) message arrived; the flag tells whether it is an overlay message. */
    void onGameMessage(GameMessageListener callback);

    void onJoin(Runnable callback);

    void onDisconnect(Runnable callback);

    interface GameMessageListener {
        void message(String text, boolean overlay);
    }
}
