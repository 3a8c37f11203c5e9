package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.ClientEvents;
import dev.ostrel.client.platform.LogPort;
import java.util.List;
import java.util.function.Consumer;
import net.fabricmc.fabric.api.client.event.lifecycle.v1.ClientLifecycleEvents;
import net.fabricmc.fabric.api.client.event.lifecycle.v1.ClientTickEvents;
import net.fabricmc.fabric.api.client.networking.v1.ClientPlayConnectionEvents;

/**
 * Client ticks, start and stop and the play connection from the event API. Incoming chat and game
 * messages are not bound: their callbacks are kept by no one, as with no game.
 */
final class FabricClientEvents implements ClientEvents, PartlyBound {
    private final LogPort log;

    FabricClientEvents(LogPort log) {
        this.log = log;
    }

    @Override
    public List<String> leftToFallback() {
        return List.of("client events: incoming chat and game messages");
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
    public void onChatMessage(Consumer<String> callback) {}

    @Override
    public void onGameMessage(GameMessageListener callback) {}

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
