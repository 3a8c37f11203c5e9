package net.fabricmc.loader.api;

import java.nio.file.Path;
import java.util.Optional;

public interface FabricLoader {
    static FabricLoader getInstance() {
        throw new UnsupportedOperationException("compile-only");
    }

    boolean isModLoaded(String id);

    Optional<ModContainer> getModContainer(String id);

    Path getGameDir();

    Path getConfigDir();

    boolean isDevelopmentEnvironment();

    String[] getLaunchArguments(boolean sanitize);
}
