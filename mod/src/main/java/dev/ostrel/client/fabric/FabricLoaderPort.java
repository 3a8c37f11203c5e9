package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.LoaderPort;
import java.nio.file.Path;
import java.util.Optional;
import net.fabricmc.loader.api.FabricLoader;

/**
 * Mod versions and folders from the mod loader. It reads the loader alone, never the game or its event
 * API, so the hook plugins can use it while the hook system is still choosing what to weave.
 */
public final class FabricLoaderPort implements LoaderPort {
    /** Answers for a game without the loader (nothing is loaded). */
    private static final LoaderPort NONE = new LoaderPort() {
        @Override
        public Optional<String> modVersion(String modId) {
            return Optional.empty();
        }

        @Override
        public Path gameDir() {
            return Path.of("");
        }

        @Override
        public Path configDir() {
            return Path.of("config");
        }

        @Override
        public boolean isDevelopment() {
            return false;
        }
    };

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

    /** The running loader's answers, or answers knowing no mod when the loader's API does not answer. */
    public static LoaderPort current() {
        try {
            FabricLoader fabric = FabricLoader.getInstance();
            return fabric == null ? NONE : new FabricLoaderPort(fabric);
        } catch (RuntimeException | LinkageError e) {
            return NONE;
        }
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

    /** Read off the loader's unsanitised copy of the game's command line; empty where the loader has none. */
    @Override
    public Optional<String> launchArgument(String name) {
        try {
            return LaunchArguments.value(fabric.getLaunchArguments(false), name);
        } catch (RuntimeException | LinkageError e) {
            return Optional.empty();
        }
    }
}
