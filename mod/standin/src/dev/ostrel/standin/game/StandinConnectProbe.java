package dev.ostrel.standin.game;

import dev.ostrel.client.platform.Platform;

/** Test probes for the connection port in the loaded game: connecting to a server by its address. */
public final class StandinConnectProbe {
    private StandinConnectProbe() {}

    public static boolean canConnect() {
        return Platform.get().connections().canConnect();
    }

    /** Connects to play.example.net:25570 under the entry "Alex's world". */
    public static boolean connect() {
        return Platform.get().connections().connect("play.example.net:25570", "Alex's world");
    }

    /** Connects to a text that is no address: the port's refusal, or "connected". */
    public static String connectToNoAddress() {
        try {
            return "connected: " + Platform.get().connections().connect("play example.net", "Nowhere");
        } catch (IllegalArgumentException e) {
            return e.getMessage();
        }
    }

    /**
     * Connects to an address of the right form whose host has an empty label, which the game's check turns
     * down: the port's refusal, or "connected".
     */
    public static String connectToUnencodableHost() {
        try {
            return "connected: " + Platform.get().connections().connect("play..example.net:25570", "Nowhere");
        } catch (IllegalArgumentException e) {
            return e.getMessage();
        }
    }
}
