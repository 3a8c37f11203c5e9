package net.minecraft.client.server;

import java.nio.file.Path;
import net.minecraft.world.level.storage.LevelResource;

public class IntegratedServer {
    private IntegratedServer() {}

    public Path getWorldPath(LevelResource resource) {
        throw new UnsupportedOperationException("compile-only");
    }
}
