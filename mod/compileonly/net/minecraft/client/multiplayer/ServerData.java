package net.minecraft.client.multiplayer;

public class ServerData {
    public String ip;

    private ServerData() {
        throw new UnsupportedOperationException("compile-only");
    }
}
