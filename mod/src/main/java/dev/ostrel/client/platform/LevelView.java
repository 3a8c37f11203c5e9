package dev.ostrel.client.platform;

import java.util.List;
import java.util.Optional;
import java.util.UUID;

/** The level and players the client currently has. */
public interface LevelView {
    boolean hasLevel();

    Optional<PlayerView> localPlayer();

    List<PlayerView> players();

    /** The current server's address, empty in singleplayer or out of a world. */
    Optional<String> serverAddress();

    /** Client ticks since the level was joined. */
    long levelTicks();

    /** One player of the tab list: id and profile name. */
    record Listed(UUID id, String name) {}

    /** The players of the tab list, in its order; empty where the game shows none. */
    default List<Listed> tabList() {
        return List.of();
    }

    interface PlayerView {
        UUID id();

        String name();

        double x();

        double y();

        double z();

        float bodyYaw();

        /** The game's entity id of the player; a stand-in without one uses the id's hash. */
        default int entityId() {
            return id().hashCode();
        }

        default boolean sleeping() {
            return false;
        }
    }
}
