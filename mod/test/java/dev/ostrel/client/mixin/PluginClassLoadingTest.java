package dev.ostrel.client.mixin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.standin.loader.LoaderFacts;
import dev.ostrel.testing.TestConfig;
import java.io.InputStream;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.zip.ZipFile;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * The hook system builds the plugins while it chooses configurations, before any hook applies. Built
 * from the jar with a working loader, as it does, they load no class of the game, its event API or
 * another mod (which would then never get hooks), yet answer from the loader's mod versions.
 */
class PluginClassLoadingTest {
    static final List<String> GAME_PREFIXES = List.of("net.minecraft.", "com.mojang.", "net.fabricmc.fabric.",
            "dev.ostrel.standin.game.", "net.caffeinemc.", "net.irisshaders.");

    /** Child-first over the mod and the stand-in's platform; answers the loader API and notes what it defines. */
    static final class RecordingLoader extends URLClassLoader implements LoaderFacts {
        final List<String> defined = new ArrayList<>();
        private final Map<String, String> versions;

        RecordingLoader(Map<String, String> versions) throws Exception {
            super(new URL[] {TestConfig.modJar().toUri().toURL(), TestConfig.standinJar().toUri().toURL()},
                    PluginClassLoadingTest.class.getClassLoader());
            this.versions = versions;
        }

        @Override
        protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
            if (name.startsWith("java.") || name.startsWith("javax.") || name.startsWith("jdk.") || name.startsWith("sun.")
                    || name.startsWith("com.google.gson.") || name.startsWith("dev.ostrel.standin.loader.")
                    || name.startsWith("org.junit.")) {
                return super.loadClass(name, resolve);
            }
            synchronized (getClassLoadingLock(name)) {
                Class<?> c = findLoadedClass(name);
                if (c == null) {
                    try {
                        c = findClass(name);
                        defined.add(name);
                    } catch (ClassNotFoundException e) {
                        c = super.loadClass(name, false);
                    }
                }
                return c;
            }
        }

        @Override
        public Map<String, String> modVersions() {
            return versions;
        }

        @Override
        public Path gameDir() {
            return Path.of("game");
        }

        @Override
        public Path configDir() {
            return Path.of("game", "config");
        }
    }

    private static JsonObject config(String name) throws Exception {
        try (ZipFile zip = new ZipFile(TestConfig.modJar().toFile()); InputStream in = zip.getInputStream(zip.getEntry(name))) {
            return JsonParser.parseString(new String(in.readAllBytes(), StandardCharsets.UTF_8)).getAsJsonObject();
        }
    }

    @ParameterizedTest(name = "{0}")
    @ValueSource(strings = {"ostrel.client.mixins.json", "ostrel.compat.mixins.json"})
    void buildingAPluginLoadsNoClassOfTheGame(String name) throws Exception {
        JsonObject config = config(name);
        try (RecordingLoader loader = new RecordingLoader(Map.of("minecraft", "26.2", "fabricloader", "0.19.3",
                "sodium", "0.9.1+mc26.2", "iris", "1.11.0+mc26.2"))) {
            Object plugin = Class.forName(config.get("plugin").getAsString(), true, loader).getConstructor().newInstance();
            plugin.getClass().getMethod("onLoad", String.class).invoke(plugin, config.get("package").getAsString());
            List<String> woven = new ArrayList<>();
            for (JsonElement hook : config.getAsJsonArray("client")) {
                String cls = config.get("package").getAsString() + "." + hook.getAsString();
                if ((boolean) plugin.getClass().getMethod("shouldApplyMixin", String.class, String.class)
                        .invoke(plugin, "net.minecraft.client.Minecraft", cls)) {
                    woven.add(hook.getAsString());
                }
            }
            List<String> game = loader.defined.stream()
                    .filter(c -> GAME_PREFIXES.stream().anyMatch(c::startsWith)).toList();
            assertEquals(List.of(), game, "classes loaded while building and asking the plugin");
            assertTrue(loader.defined.contains("net.fabricmc.loader.api.FabricLoader"), "it reads the loader");
            // The answers come from the loader's versions: a 26.2 game with Sodium 0.9.1 and Iris 1.11.
            assertTrue(woven.contains(name.contains("compat") ? "SodiumChunkChurnStatsMixin" : "CommandEncoderSubmitMixin"), woven.toString());
            assertTrue(!woven.contains(name.contains("compat") ? "VoxyEnsurePathMixin" : "FirstPersonHandsRendererMixin"), woven.toString());
        }
    }
}
