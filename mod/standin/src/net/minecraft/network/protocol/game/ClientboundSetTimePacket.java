package net.minecraft.network.protocol.game;

/** The stand-in's time packet: the level's game time. */
public final class ClientboundSetTimePacket {
    private final long gameTime;

    private ClientboundSetTimePacket() {
        this(0);
    }

    private ClientboundSetTimePacket(long gameTime) {
        this.gameTime = gameTime;
    }

    public long gameTime() {
        return gameTime;
    }
}
