package net.minecraft.network.protocol.common.custom;

import dev.ostrel.standin.game.StandinCodec;
import net.minecraft.network.codec.StreamCodec;
import net.minecraft.network.codec.StreamDecoder;
import net.minecraft.network.codec.StreamMemberEncoder;
import net.minecraft.resources.Identifier;

/** The stand-in's custom payload: a type by id, and codecs made of an encoder and a decoder. */
public interface CustomPacketPayload {
    Type<? extends CustomPacketPayload> type();

    static <B, T extends CustomPacketPayload> StreamCodec<B, T> codec(StreamMemberEncoder<B, T> encoder,
            StreamDecoder<B, T> decoder) {
        return new StandinCodec<>(encoder, decoder);
    }

    record Type<T extends CustomPacketPayload>(Identifier id) {}

    record TypeAndCodec<B, T extends CustomPacketPayload>(Type<T> type, StreamCodec<B, T> codec) {}
}
