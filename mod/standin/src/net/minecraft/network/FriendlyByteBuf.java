package net.minecraft.network;

import java.util.Arrays;

/** The stand-in's packet buffer: bytes written at its end and read from its front. */
public class FriendlyByteBuf {
    private byte[] bytes = new byte[16];
    private int reader;
    private int writer;

    FriendlyByteBuf() {}

    public int readableBytes() {
        return writer - reader;
    }

    public FriendlyByteBuf readBytes(byte[] destination) {
        if (destination.length > readableBytes()) {
            throw new IndexOutOfBoundsException("reading " + destination.length + " of " + readableBytes() + " bytes");
        }
        System.arraycopy(bytes, reader, destination, 0, destination.length);
        reader += destination.length;
        return this;
    }

    public FriendlyByteBuf writeBytes(byte[] source) {
        if (writer + source.length > bytes.length) {
            bytes = Arrays.copyOf(bytes, Math.max(bytes.length * 2, writer + source.length));
        }
        System.arraycopy(source, 0, bytes, writer, source.length);
        writer += source.length;
        return this;
    }
}
