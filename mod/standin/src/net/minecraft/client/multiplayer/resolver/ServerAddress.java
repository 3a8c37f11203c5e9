package net.minecraft.client.multiplayer.resolver;

/** The stand-in's server address: a host and an optional port, refused when empty, spaced or with two colons. */
public final class ServerAddress {
    private final String text;

    private ServerAddress() {
        this("");
    }

    private ServerAddress(String text) {
        this.text = text;
    }

    public static ServerAddress parseString(String address) {
        if (!isValidAddress(address)) {
            throw new IllegalArgumentException("not a server address: " + address);
        }
        return new ServerAddress(address);
    }

    public static boolean isValidAddress(String address) {
        return !address.isEmpty() && !address.contains(" ") && address.indexOf(':') == address.lastIndexOf(':');
    }
}
