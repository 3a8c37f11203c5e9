package net.fabricmc.fabric.api.client.networking.v1;

import net.minecraft.network.protocol.common.custom.CustomPacketPayload;

public final class ClientPlayNetworking {
    private ClientPlayNetworking() {}

    public static <T extends CustomPacketPayload> boolean registerGlobalReceiver(CustomPacketPayload.Type<T> type,
            PlayPayloadHandler<T> handler) {
        throw new UnsupportedOperationException("compile-only");
    }

    public static boolean canSend(CustomPacketPayload.Type<?> type) {
        throw new UnsupportedOperationException("compile-only");
    }

    public static void send(CustomPacketPayload payload) {
        throw new UnsupportedOperationException("compile-only");
    }

    @FunctionalInterface
    public interface PlayPayloadHandler<T extends CustomPacketPayload> {
        void receive(T payload, Context context);
    }

    public interface Context {}
}
