package net.minecraft.network;

public class FriendlyByteBuf {
    FriendlyByteBuf() {}

    public int readableBytes() {
        throw new UnsupportedOperationException("compile-only");
    }

    public FriendlyByteBuf readBytes(byte[] destination) {
        throw new UnsupportedOperationException("compile-only");
    }

    public FriendlyByteBuf writeBytes(byte[] source) {
        throw new UnsupportedOperationException("compile-only");
    }
}
