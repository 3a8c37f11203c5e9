package net.fabricmc.fabric.api.networking.v1;

import dev.ostrel.standin.game.StandinClient;
import net.minecraft.network.RegistryFriendlyByteBuf;
import net.minecraft.network.codec.StreamCodec;
import net.minecraft.network.protocol.common.custom.CustomPacketPayload;

/** The event API's payload types for the stand-in: one registry of codecs per direction. */
public interface PayloadTypeRegistry<B> {
    <T extends CustomPacketPayload> CustomPacketPayload.TypeAndCodec<? super B, T> register(
            CustomPacketPayload.Type<T> id, StreamCodec<? super B, T> codec);

    static PayloadTypeRegistry<RegistryFriendlyByteBuf> serverboundPlay() {
        return StandinClient.payloadTypes(true);
    }

    static PayloadTypeRegistry<RegistryFriendlyByteBuf> clientboundPlay() {
        return StandinClient.payloadTypes(false);
    }
}
