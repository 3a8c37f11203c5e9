package dev.ostrel.standin.fabric;

import dev.ostrel.standin.loader.LoaderFacts;
import java.nio.file.Path;
import java.util.Optional;
import net.fabricmc.loader.api.FabricLoader;
import net.fabricmc.loader.api.ModContainer;
import net.fabricmc.loader.api.Version;
import net.fabricmc.loader.api.metadata.ModMetadata;

/**
 * The loader API inside a stand-in game: answers from the facts of the class loader that defined it.
 * Outside a stand-in game (no loader running) it throws, as the compile-only declaration does.
 */
public final class StandinFabricLoader implements FabricLoader {
    private static StandinFabricLoader instance;

    private final LoaderFacts facts;

    private StandinFabricLoader(LoaderFacts facts) {
        this.facts = facts;
    }

    public static synchronized FabricLoader instance() {
        if (instance == null) {
            if (!(StandinFabricLoader.class.getClassLoader() instanceof LoaderFacts facts)) {
                throw new UnsupportedOperationException("no mod loader is running");
            }
            instance = new StandinFabricLoader(facts);
        }
        return instance;
    }

    @Override
    public boolean isModLoaded(String id) {
        return facts.modVersions().containsKey(id);
    }

    @Override
    public Optional<ModContainer> getModContainer(String id) {
        String version = facts.modVersions().get(id);
        if (version == null) {
            return Optional.empty();
        }
        Version v = new Version() {
            @Override
            public String getFriendlyString() {
                return version;
            }

            @Override
            public int compareTo(Version o) {
                return version.compareTo(o.getFriendlyString());
            }
        };
        ModMetadata meta = new ModMetadata() {
            @Override
            public String getId() {
                return id;
            }

            @Override
            public Version getVersion() {
                return v;
            }
        };
        return Optional.of(() -> meta);
    }

    @Override
    public Path getGameDir() {
        return facts.gameDir();
    }

    @Override
    public Path getConfigDir() {
        return facts.configDir();
    }

    @Override
    public boolean isDevelopmentEnvironment() {
        return false;
    }

    /**
     * The game's command line; sanitised, without the account's access token (the flag and its value), as
     * the loader gives it for logs.
     */
    @Override
    public String[] getLaunchArguments(boolean sanitize) {
        java.util.List<String> args = new java.util.ArrayList<>(facts.launchArguments());
        if (sanitize) {
            int at = args.indexOf("--accessToken");
            if (at >= 0) {
                args.subList(at, Math.min(at + 2, args.size())).clear();
            }
        }
        return args.toArray(new String[0]);
    }
}
