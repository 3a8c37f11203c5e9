package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.LoaderPort;
import java.nio.file.Path;
import java.util.Optional;
import net.fabricmc.loader.api.FabricLoader;

/** Mod versions and folders from the mod loader. */
final class FabricLoaderPort implements LoaderPort {
    private final FabricLoader fabric;
    private final Path gameDir;
    private final Path configDir;
    private final boolean development;

    FabricLoaderPort(FabricLoader fabric) {
        this.fabric = fabric;
        this.gameDir = fabric.getGameDir();
        this.configDir = fabric.getConfigDir();
        this.development = fabric.isDevelopmentEnvironment();
    }

    @Override
    public Optional<String> modVersion(String modId) {
        return fabric.getModContainer(modId).map(c -> c.getMetadata().getVersion().getFriendlyString());
    }

    @Override
    public boolean isModLoaded(String modId) {
        return fabric.isModLoaded(modId);
    }

    @Override
    public Path gameDir() {
        return gameDir;
    }

    @Override
    public Path configDir() {
        return configDir;
    }

    @Override
    public boolean isDevelopment() {
        return development;
    }
}
