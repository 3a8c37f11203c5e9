package net.caffeinemc.mods.sodium.client.config;

import java.util.ArrayList;
import java.util.List;

/** A test double of the renderer mod's configuration manager: the mods' option entries and their pages. */
public final class ConfigManager {
    private ConfigManager() {}

    public static Config CONFIG = new Config();

    public record ModOptions(String configId, List<Object> pages) {}

    public static final class Config {
        public final List<ModOptions> entries = new ArrayList<>();

        public List<ModOptions> getModOptions() {
            return entries;
        }
    }
}
