package dev.ostrel.client.platform;

/** Leaving the loaded world and connecting to a multiplayer server; called on the client thread. */
public interface ConnectPort {
    /** Whether a world (singleplayer or a server) is loaded. */
    boolean worldLoaded();

    /** Leaves the loaded world with the reason shown to the player; false when the game cannot. */
    boolean leave(String reason);

    /**
     * Connects to {@code address} (parsed as a server address) with a server entry named {@code entryName}
     * of the "other" kind, returning to the multiplayer screen over the title screen; false when the game
     * cannot. A refused address throws.
     */
    boolean connect(String address, String entryName);

    /**
     * Whether this game can connect to a server at all: when it cannot, a join must not leave the world it
     * would then have nothing to go to.
     */
    default boolean canConnect() {
        return true;
    }

    ConnectPort NONE = new ConnectPort() {
        @Override
        public boolean canConnect() {
            return false;
        }

        @Override
        public boolean worldLoaded() {
            return false;
        }

        @Override
        public boolean leave(String reason) {
            return false;
        }

        @Override
        public boolean connect(String address, String entryName) {
            return false;
        }
    };
}
