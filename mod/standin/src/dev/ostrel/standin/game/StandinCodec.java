package dev.ostrel.standin.game;

import net.minecraft.network.codec.StreamCodec;
import net.minecraft.network.codec.StreamDecoder;
import net.minecraft.network.codec.StreamMemberEncoder;

/** The stand-in's payload codec: the payload's encoder and decoder, used when a payload is sent or delivered. */
public final class StandinCodec<B, V> implements StreamCodec<B, V> {
    private final StreamMemberEncoder<B, V> encoder;
    private final StreamDecoder<B, V> decoder;

    public StandinCodec(StreamMemberEncoder<B, V> encoder, StreamDecoder<B, V> decoder) {
        this.encoder = encoder;
        this.decoder = decoder;
    }

    public void encode(B buffer, V value) {
        encoder.encode(value, buffer);
    }

    @Override
    public V decode(B input) {
        return decoder.decode(input);
    }
}
