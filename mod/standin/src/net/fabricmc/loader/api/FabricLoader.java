package net.fabricmc.loader.api;

import java.nio.file.Path;
import java.util.Optional;

/** The loader's public API as the stand-in's loader answers it (the game's class loader knows the mods). */
public interface FabricLoader {
    static FabricLoader getInstance() {
        return dev.ostrel.standin.fabric.StandinFabricLoader.instance();
    }

    boolean isModLoaded(String id);

    Optional<ModContainer> getModContainer(String id);

    Path getGameDir();

    Path getConfigDir();

    boolean isDevelopmentEnvironment();

    String[] getLaunchArguments(boolean sanitize);
}
