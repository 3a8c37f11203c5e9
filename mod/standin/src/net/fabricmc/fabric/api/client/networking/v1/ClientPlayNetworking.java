package net.fabricmc.fabric.api.client.networking.v1;

import dev.ostrel.standin.game.StandinClient;
import net.minecraft.network.protocol.common.custom.CustomPacketPayload;

/** The event API's client payloads for the stand-in: receivers by type, and sends to the server joined. */
public final class ClientPlayNetworking {
    private ClientPlayNetworking() {}

    public static <T extends CustomPacketPayload> boolean registerGlobalReceiver(CustomPacketPayload.Type<T> type,
            PlayPayloadHandler<T> handler) {
        return StandinClient.registerReceiver(type, handler);
    }

    public static boolean canSend(CustomPacketPayload.Type<?> type) {
        return StandinClient.canSend(type);
    }

    public static void send(CustomPacketPayload payload) {
        StandinClient.send(payload);
    }

    @FunctionalInterface
    public interface PlayPayloadHandler<T extends CustomPacketPayload> {
        void receive(T payload, Context context);
    }

    public interface Context {}
}
