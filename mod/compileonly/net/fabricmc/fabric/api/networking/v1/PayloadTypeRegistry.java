package net.fabricmc.fabric.api.networking.v1;

import net.minecraft.network.RegistryFriendlyByteBuf;
import net.minecraft.network.codec.StreamCodec;
import net.minecraft.network.protocol.common.custom.CustomPacketPayload;

public interface PayloadTypeRegistry<B> {
    <T extends CustomPacketPayload> CustomPacketPayload.TypeAndCodec<? super B, T> register(
            CustomPacketPayload.Type<T> id, StreamCodec<? super B, T> codec);

    static PayloadTypeRegistry<RegistryFriendlyByteBuf> serverboundPlay() {
        throw new UnsupportedOperationException("compile-only");
    }

    static PayloadTypeRegistry<RegistryFriendlyByteBuf> clientboundPlay() {
        throw new UnsupportedOperationException("compile-only");
    }
}
