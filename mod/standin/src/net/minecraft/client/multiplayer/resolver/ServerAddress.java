package net.minecraft.client.multiplayer.resolver;

import java.net.IDN;

/**
 * The stand-in's server address: a host with an optional port, as the game parses it. Like the game's, a text
 * it cannot parse gives the invalid address rather than an error; the validity check is asked apart.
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

    /**
     * Whether the direct-connect screen would take {@code address}: a host, bracketed when it holds colons,
     * with an optional numeric port, whose host the international domain name encoding accepts (no empty
     * label, none over 63 characters).
     */
    public static boolean isValidAddress(String address) {
        if (address == null || address.isEmpty()) {
            return false;
        }
        String host = address;
        String port = null;
        if (address.startsWith("[")) {
            int close = address.indexOf(']');
            if (close < 0) {
                return false;
            }
            host = address.substring(1, close);
            String rest = address.substring(close + 1);
            if (!rest.isEmpty()) {
                if (!rest.startsWith(":")) {
                    return false;
                }
                port = rest.substring(1);
            }
        } else if (address.indexOf(':') >= 0) {
            if (address.indexOf(':') != address.lastIndexOf(':')) {
                return false;
            }
            host = address.substring(0, address.indexOf(':'));
            port = address.substring(address.indexOf(':') + 1);
        }
        if (host.isEmpty() || port != null && (port.isEmpty() || !port.chars().allMatch(Character::isDigit))) {
            return false;
        }
        try {
            IDN.toASCII(host);
            return true;
        } catch (IllegalArgumentException e) {
            return false;
        }
    }
}
