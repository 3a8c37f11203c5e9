package net.minecraft.network.protocol.game;

public final class ClientboundSetTimePacket {
    private ClientboundSetTimePacket() {}

    public long gameTime() {
        throw new UnsupportedOperationException("compile-only");
    }
}
