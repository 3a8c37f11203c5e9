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
}
