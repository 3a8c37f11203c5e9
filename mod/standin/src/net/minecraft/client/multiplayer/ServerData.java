package net.minecraft.client.multiplayer;

/** The stand-in's server list entry: its name, address and kind (the client's server while one is joined). */
public class ServerData {
    public String name;
    public String ip;
    private final Type type;

    public ServerData(String name, String ip, Type type) {
        this.name = name;
        this.ip = ip;
        this.type = type;
    }

    public enum Type {
        OTHER
    }
}
