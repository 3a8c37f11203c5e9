package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.Networking;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.CopyOnWriteArrayList;
import net.fabricmc.fabric.api.client.networking.v1.ClientPlayNetworking;
import net.fabricmc.fabric.api.networking.v1.PayloadTypeRegistry;
import net.minecraft.network.FriendlyByteBuf;
import net.minecraft.network.codec.StreamCodec;
import net.minecraft.network.protocol.common.custom.CustomPacketPayload;
import net.minecraft.resources.Identifier;

/**
 * Custom payloads through the event API's payload registry: one payload type per channel whose body is
 * the raw bytes, registered for both directions. A listener that throws is logged and the payload
 * dropped, so a bad payload never closes the connection.
 */
final class FabricNetworking implements Networking {
    /** A channel's payload: the bytes as they came or go. */
    record RawPayload(CustomPacketPayload.Type<RawPayload> type, byte[] data) implements CustomPacketPayload {}

    private final LogPort log;
    private final Map<String, CustomPacketPayload.Type<RawPayload>> types = new ConcurrentHashMap<>();
    private final Map<String, List<PayloadListener>> listeners = new ConcurrentHashMap<>();

    FabricNetworking(LogPort log) {
        this.log = log;
    }

    @Override
    public void registerChannel(String channel) {
        PortBinding.register("the payload channel " + channel, () -> {
            CustomPacketPayload.Type<RawPayload> type = new CustomPacketPayload.Type<>(Identifier.parse(channel));
            StreamCodec<FriendlyByteBuf, RawPayload> codec = CustomPacketPayload.codec(
                    (payload, buf) -> buf.writeBytes(payload.data()),
                    buf -> {
                        byte[] data = new byte[buf.readableBytes()];
                        buf.readBytes(data);
                        return new RawPayload(type, data);
                    });
            PayloadTypeRegistry.clientboundPlay().register(type, codec);
            PayloadTypeRegistry.serverboundPlay().register(type, codec);
            List<PayloadListener> listeners = new CopyOnWriteArrayList<>();
            ClientPlayNetworking.registerGlobalReceiver(type, (payload, context) -> {
                for (PayloadListener l : listeners) {
                    try {
                        l.received(payload.data());
                    } catch (RuntimeException e) {
                        log.log("ostrel", LogPort.Level.WARN, "Ostrel: payload on " + channel + " dropped: " + e,
                                null);
                    }
                }
            });
            types.put(channel, type);
            this.listeners.put(channel, listeners);
        }, log);
    }

    @Override
    public void onReceive(String channel, PayloadListener listener) {
        List<PayloadListener> l = listeners.get(channel);
        if (l == null) {
            log.log("ostrel", LogPort.Level.WARN, "Ostrel: payload channel " + channel + " is not registered", null);
            return;
        }
        l.add(listener);
    }

    @Override
    public boolean send(String channel, byte[] payload) {
        CustomPacketPayload.Type<RawPayload> type = types.get(channel);
        if (type == null) {
            return false;
        }
        try {
            if (!ClientPlayNetworking.canSend(type)) {
                return false;
            }
            ClientPlayNetworking.send(new RawPayload(type, payload.clone()));
            return true;
        } catch (RuntimeException | LinkageError e) {
            // Not connected, or the connection closed in between.
            return false;
        }
    }
}
