package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.ClientEvents;
import dev.ostrel.client.platform.LogPort;
import java.util.function.Consumer;
import net.fabricmc.fabric.api.client.event.lifecycle.v1.ClientLifecycleEvents;
import net.fabricmc.fabric.api.client.event.lifecycle.v1.ClientTickEvents;
import net.fabricmc.fabric.api.client.message.v1.ClientReceiveMessageEvents;
import net.fabricmc.fabric.api.client.networking.v1.ClientPlayConnectionEvents;

/** Client ticks, start and stop, the play connection and incoming chat and game messages from the event API. */
final class FabricClientEvents implements ClientEvents {
    private final LogPort log;

    FabricClientEvents(LogPort log) {
        this.log = log;
    }

    @Override
    public void onStartTick(Runnable callback) {
        PortBinding.register("the start-of-tick event", () -> ClientTickEvents.START_CLIENT_TICK.register(
                client -> callback.run()), log);
    }

    @Override
    public void onEndTick(Runnable callback) {
        PortBinding.register("the end-of-tick event", () -> ClientTickEvents.END_CLIENT_TICK.register(
                client -> callback.run()), log);
    }

    @Override
    public void onClientStarted(Runnable callback) {
        PortBinding.register("the client-started event", () -> ClientLifecycleEvents.CLIENT_STARTED.register(
                client -> callback.run()), log);
    }

    @Override
    public void onClientStopping(Runnable callback) {
        PortBinding.register("the client-stopping event", () -> ClientLifecycleEvents.CLIENT_STOPPING.register(
                client -> callback.run()), log);
    }

    @Override
    public void onChatMessage(Consumer<String> callback) {
        PortBinding.register("the chat-message event", () -> ClientReceiveMessageEvents.CHAT.register(
                (message, signed, sender, type, time) -> callback.accept(message.getString())), log);
    }

    @Override
    public void onGameMessage(GameMessageListener callback) {
        PortBinding.register("the game-message event", () -> ClientReceiveMessageEvents.GAME.register(
                (message, overlay) -> callback.message(message.getString(), overlay)), log);
    }

    @Override
    public void onJoin(Runnable callback) {
        PortBinding.register("the join event", () -> ClientPlayConnectionEvents.JOIN.register(
                (handler, sender, client) -> callback.run()), log);
    }

    @Override
    public void onDisconnect(Runnable callback) {
        PortBinding.register("the disconnect event", () -> ClientPlayConnectionEvents.DISCONNECT.register(
                (handler, client) -> callback.run()), log);
    }
}
