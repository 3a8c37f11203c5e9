package net.minecraft.client.multiplayer;

/** The stand-in's server list entry: its address. */
public class ServerData {
    public String ip;

    private ServerData() {}
}
