package dev.ostrel.client.platform;

import java.nio.file.Path;
import java.util.Optional;

/** What the mod asks of the mod loader. */
public interface LoaderPort {
    /** The display version of a loaded mod ("minecraft" is the game itself); empty when absent. */
    Optional<String> modVersion(String modId);

    default boolean isModLoaded(String modId) {
        return modVersion(modId).isPresent();
    }

    /** The game folder. */
    Path gameDir();

    /** The loader's config folder (normally the game folder's "config"). */
    Path configDir();

    boolean isDevelopment();

    /**
     * The value of one option of the game's command line ("--name value"), such as the account's access
     * token the launcher starts the game with; empty when the game was started without it. A secret among
     * them is never to be logged or shown.
     */
    default Optional<String> launchArgument(String name) {
        return Optional.empty();
    }
}
