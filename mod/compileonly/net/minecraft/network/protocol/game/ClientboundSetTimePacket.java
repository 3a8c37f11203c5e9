package net.minecraft.network.protocol.game;

public final class ClientboundSetTimePacket {
    public long gameTime() {
        throw new UnsupportedOperationException("compile-only");
    }
}
