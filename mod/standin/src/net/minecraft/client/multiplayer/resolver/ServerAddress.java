package net.minecraft.client.multiplayer.resolver;

/**
 * The stand-in's server address: a host with an optional port, as the game parses it. Like the game's, a text
 * it cannot parse gives the invalid address rather than an error.
 */
public final class ServerAddress {
    private static final String INVALID = "server.invalid:25565";

    private final String text;

    private ServerAddress(String text) {
        this.text = text;
    }

    public static ServerAddress parseString(String address) {
        boolean parses = address != null && !address.isBlank() && !address.contains(" ")
                && address.indexOf(':') == address.lastIndexOf(':');
        return new ServerAddress(parses ? address : INVALID);
    }
}
