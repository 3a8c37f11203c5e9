package dev.ostrel.standin.loader;

import java.nio.file.Path;
import java.util.List;
import java.util.Map;

/**
 * What the stand-in's mod loader knows of a running game, as its public API answers it: the loaded mods
 * with their versions ("minecraft", "java" and "fabricloader" among them), the folders and the game's command
 * line.
 */
public interface LoaderFacts {
    Map<String, String> modVersions();

    Path gameDir();

    Path configDir();

    /** The game's command line (none where nothing started a game with one). */
    default List<String> launchArguments() {
        return List.of();
    }
}
