package net.minecraft.client.multiplayer;

public class ServerData {
    public String name;
    public String ip;

    public ServerData(String name, String ip, Type type) {
        throw new UnsupportedOperationException("compile-only");
    }

    public enum Type {
        OTHER
    }
}
