package net.minecraft.client.multiplayer;

public class ClientPacketListener {
    protected ClientPacketListener() {}
}
