package net.minecraft.client.multiplayer.resolver;

public final class ServerAddress {
    private ServerAddress() {
        throw new UnsupportedOperationException("compile-only");
    }

    public static ServerAddress parseString(String address) {
        throw new UnsupportedOperationException("compile-only");
    }

    public static boolean isValidAddress(String address) {
        throw new UnsupportedOperationException("compile-only");
    }
}
