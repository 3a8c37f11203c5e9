package net.minecraft.client.server;

import java.nio.file.Path;
import net.minecraft.world.level.storage.LevelResource;

/** The stand-in's integrated server: the server of the singleplayer world open, over that world's save folder. */
public class IntegratedServer {
    private final Path saveDir;

    private IntegratedServer(Path saveDir) {
        this.saveDir = saveDir;
    }

    /** A place in the save, as the game names it: the save folder resolved by the resource's name ("." for the root). */
    public Path getWorldPath(LevelResource resource) {
        return saveDir.resolve(resource.toString());
    }
}
