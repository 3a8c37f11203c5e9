package net.minecraft.network.codec;

public interface StreamCodec<B, V> extends StreamDecoder<B, V> {}
