package dev.ostrel.standin.loader;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.loadcheck.ClassFile;
import dev.ostrel.loadcheck.LoadCheck;
import java.io.IOException;
import java.io.InputStream;
import java.lang.reflect.InvocationTargetException;
import java.net.URISyntaxException;
import java.net.URL;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;
import java.util.Map;
import java.util.stream.Stream;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

/**
 * The stand-in's mod loader: reads fabric.mod.json from every jar in the mods folder, unpacks nested
 * jars onto the class path (a nested jar without its own fabric.mod.json is skipped, as the real loader
 * does), checks dependencies, builds the hook configurations' plugins and starts the game with the mods
 * in one class loader. As the hook system does, it prepares every configuration before the game's first
 * class is defined: each plugin is asked then, per hook and target, whether the hook applies.
 */
public final class StandinLoader {
    public static final String LOADER_VERSION = "0.19.3";
    public static final String API_VERSION = "0.140.0+standin";
    public static final String GAME_CLASS = "dev.ostrel.standin.game.StandinGame";
    /**
     * The property that puts a program's game on the frame clock: each frame moves the clock by one
     * frame at the frame-rate limit, so frame times follow the game's options instead of real time.
     */
    public static final String FRAME_CLOCK = "standin.frameClock";
    /**
     * The property naming classes (binary names, comma-separated) this game lacks: they neither load nor
     * show as resources, so hooks that target them find no target.
     */
    public static final String ABSENT_CLASSES = "standin.absentClasses";
    static final String CONFIG_PLUGIN = "org.spongepowered.asm.mixin.extensibility.IMixinConfigPlugin";
    /**
     * What a plugin may load besides its own mod's classes: the loader's API (and the stand-in's answers
     * behind it) and the hook system.
     */
    static final List<String> PLUGIN_MAY_LOAD = List.of("net.fabricmc.loader.api.", "dev.ostrel.standin.fabric.",
            "org.spongepowered.asm.", "org.objectweb.asm.");

    private StandinLoader() {}

    /** A mod set that cannot start; the message names the mod and the reason. */
    public static final class LaunchException extends Exception {
        public LaunchException(String message) {
            super(message);
        }

        public LaunchException(String message, Throwable cause) {
            super(message, cause);
        }
    }

    public static GameControl launch(LaunchOptions options) throws LaunchException {
        return launch(options, List.of(ownLocation()));
    }

    /** Starts the game from its own jars (the first holding the game wins) and the mods folder's. */
    public static GameControl launch(LaunchOptions options, List<Path> gameJars) throws LaunchException {
        Path cache = options.gameDir().resolve(".standin").resolve("jars");
        List<ModMetadata> mods = new ArrayList<>();
        List<Path> classPath = new ArrayList<>(gameJars);
        try {
            scan(options.modsDir(), cache, mods, classPath);
        } catch (IOException | RuntimeException e) {
            throw new LaunchException("cannot read the mods folder " + options.modsDir() + ": " + e, e);
        }
        Map<String, String> versions = new LinkedHashMap<>();
        versions.put("minecraft", options.gameVersion());
        versions.put("java", options.javaVersion());
        versions.put("fabricloader", LOADER_VERSION);
        for (ModMetadata m : mods) {
            if (versions.putIfAbsent(m.id(), m.version()) != null) {
                throw new LaunchException("mod id " + m.id() + " is provided twice");
            }
        }
        // The stand-in carries the event API itself; a jar of it in the mods folder takes its place.
        versions.putIfAbsent("fabric-api", API_VERSION);
        for (ModMetadata m : mods) {
            for (Map.Entry<String, String> d : m.depends().entrySet()) {
                String have = versions.get(d.getKey());
                if (have == null) {
                    throw new LaunchException("mod " + m.id() + " needs " + d.getKey() + " " + d.getValue()
                            + ", which is missing");
                }
                if (!VersionRange.satisfies(have, d.getValue())) {
                    throw new LaunchException("mod " + m.id() + " needs " + d.getKey() + " " + d.getValue()
                            + ", found " + have);
                }
            }
        }
        URL[] urls = new URL[classPath.size()];
        try {
            for (int i = 0; i < urls.length; i++) {
                urls[i] = classPath.get(i).toUri().toURL();
            }
            GameClassLoader loader = new GameClassLoader(urls, StandinLoader.class.getClassLoader(), versions,
                    options.gameDir(), absentClasses(), options.launchArguments());
            Map<String, Object> plugins = plugins(mods, loader);
            Map<String, List<PreparedHook>> prepared = prepare(mods, loader, plugins);
            Class<?> game = Class.forName(GAME_CLASS, true, loader);
            return (GameControl) game.getMethod("start", LaunchOptions.class, List.class, Map.class, Map.class, Map.class)
                    .invoke(null, options, List.copyOf(mods), Map.copyOf(versions), plugins, prepared);
        } catch (InvocationTargetException e) {
            Throwable cause = e.getCause();
            if (cause instanceof Error err) {
                throw err;
            }
            throw new LaunchException("the game failed to start: " + cause, cause);
        } catch (ReflectiveOperationException | IOException e) {
            throw new LaunchException("the game could not be loaded: " + e, e);
        }
    }

    /** The classes {@link #ABSENT_CLASSES} names. */
    public static Set<String> absentClasses() {
        Set<String> names = new LinkedHashSet<>();
        for (String n : System.getProperty(ABSENT_CLASSES, "").split(",")) {
            if (!n.isBlank()) {
                names.add(n.trim());
            }
        }
        return Set.copyOf(names);
    }

    /** The key of a hook configuration's plugin in the map handed to the game: mod id, "/", file name. */
    public static String pluginKey(ModMetadata mod, String config) {
        return mod.id() + "/" + config;
    }

    /**
     * Builds every hook configuration's plugin as the hook system does: while it chooses configurations,
     * before any class of the game is defined, calling onLoad with the configuration's package. A plugin
     * that makes a class of the game, of the event API or of another mod load refuses the launch: defined
     * this early, no hook could apply to it.
     */
    private static Map<String, Object> plugins(List<ModMetadata> mods, GameClassLoader loader) throws LaunchException {
        Map<String, Object> plugins = new LinkedHashMap<>();
        for (ModMetadata m : mods) {
            for (String name : m.mixinConfigs()) {
                JsonObject json;
                try {
                    json = JsonParser.parseString(readFromJar(m.jar(), name)).getAsJsonObject();
                } catch (IOException | RuntimeException e) {
                    throw new LaunchException("mod " + m.id() + ": cannot read the hook configuration " + name + ": " + e, e);
                }
                if (!json.has("plugin")) {
                    continue;
                }
                String cls = json.get("plugin").getAsString();
                String pkg = json.has("package") ? json.get("package").getAsString() : "";
                Object[] made = new Object[1];
                List<GameClassLoader.Defined> defined;
                try {
                    defined = loader.definedWhile(() -> {
                        Class<?> type = Class.forName(cls, true, loader);
                        if (!Class.forName(CONFIG_PLUGIN, false, loader).isAssignableFrom(type)) {
                            throw new LaunchException("the plugin " + cls + " of " + name + " does not implement "
                                    + CONFIG_PLUGIN);
                        }
                        made[0] = type.getConstructor().newInstance();
                        type.getMethod("onLoad", String.class).invoke(made[0], pkg);
                    });
                } catch (LaunchException e) {
                    throw e;
                } catch (InvocationTargetException e) {
                    throw new LaunchException("the plugin " + cls + " of " + name + " failed: " + e.getCause(), e.getCause());
                } catch (Exception e) {
                    throw new LaunchException("the plugin " + cls + " of " + name + " cannot be made: " + e, e);
                }
                for (GameClassLoader.Defined d : defined) {
                    if (!fromJar(d, m.jar()) && PLUGIN_MAY_LOAD.stream().noneMatch(d.name()::startsWith)) {
                        throw new LaunchException("the plugin " + cls + " of " + name + " loaded " + d.name()
                                + " before any hook could apply");
                    }
                }
                plugins.put(pluginKey(m, name), made[0]);
            }
        }
        return plugins;
    }

    /**
     * Prepares every configuration as the hook system does once the plugins are built and before any
     * class of the game is defined: each listed hook class is read (not loaded) for its targets, and its
     * configuration's plugin is asked per target whether the hook applies. A plugin that makes a class of
     * the game, its event API or another mod load while it answers refuses the launch, as does a hook a
     * required configuration cannot have. Keyed like the plugins ({@link #pluginKey}).
     */
    private static Map<String, List<PreparedHook>> prepare(List<ModMetadata> mods, GameClassLoader loader,
            Map<String, Object> plugins) throws LaunchException, IOException {
        Map<String, List<PreparedHook>> prepared = new LinkedHashMap<>();
        for (ModMetadata m : mods) {
            for (String name : m.mixinConfigs()) {
                JsonObject json = JsonParser.parseString(readFromJar(m.jar(), name)).getAsJsonObject();
                String pkg = json.has("package") ? json.get("package").getAsString() : "";
                boolean required = json.has("required") && json.get("required").getAsBoolean();
                Object plugin = plugins.get(pluginKey(m, name));
                List<PreparedHook> hooks = new ArrayList<>();
                for (String key : List.of("mixins", "client")) {
                    if (!json.has(key)) {
                        continue;
                    }
                    for (JsonElement e : json.getAsJsonArray(key)) {
                        String listed = e.getAsString();
                        String full = pkg.isEmpty() ? listed : pkg + "." + listed;
                        List<String> targets = new ArrayList<>();
                        String refusal = hookRefusal(full, loader, targets);
                        if (refusal != null && required) {
                            throw new LaunchException("hook " + full + " of " + name + " " + refusal);
                        }
                        List<String> accepted = refusal == null ? ask(plugin, name, full, targets, m, loader) : List.of();
                        hooks.add(new PreparedHook(listed, full, refusal, accepted));
                    }
                }
                prepared.put(pluginKey(m, name), List.copyOf(hooks));
            }
        }
        return prepared;
    }

    /** The targets for which the plugin (if any) applies the hook, watching what it loads meanwhile. */
    private static List<String> ask(Object plugin, String config, String hook, List<String> targets, ModMetadata m,
            GameClassLoader loader) throws LaunchException {
        if (plugin == null) {
            return targets;
        }
        List<String> accepted = new ArrayList<>();
        List<GameClassLoader.Defined> defined;
        try {
            java.lang.reflect.Method should = Class.forName(CONFIG_PLUGIN, false, loader)
                    .getMethod("shouldApplyMixin", String.class, String.class);
            defined = loader.definedWhile(() -> {
                for (String target : targets) {
                    if (Boolean.TRUE.equals(should.invoke(plugin, target, hook))) {
                        accepted.add(target);
                    }
                }
            });
        } catch (InvocationTargetException e) {
            throw new LaunchException("the plugin " + plugin.getClass().getName() + " of " + config
                    + " failed while asked about " + hook + ": " + e.getCause(), e.getCause());
        } catch (Exception e) {
            throw new LaunchException("the plugin " + plugin.getClass().getName() + " of " + config
                    + " cannot be asked about " + hook + ": " + e, e);
        }
        for (GameClassLoader.Defined d : defined) {
            if (!fromJar(d, m.jar()) && PLUGIN_MAY_LOAD.stream().noneMatch(d.name()::startsWith)) {
                throw new LaunchException("the plugin " + plugin.getClass().getName() + " of " + config + " loaded "
                        + d.name() + " while asked whether " + hook + " applies, before any hook could apply");
            }
        }
        return accepted;
    }

    /**
     * Why the hook system would refuse a listed hook class, or null: it must be in the jar and carry the
     * hook annotation naming its target. Adds the target classes' binary names to targets. The class is
     * read as bytes, never defined.
     */
    private static String hookRefusal(String className, ClassLoader loader, List<String> targets) throws IOException {
        byte[] bytes;
        try (InputStream in = loader.getResourceAsStream(className.replace('.', '/') + ".class")) {
            if (in == null) {
                return "is missing";
            }
            bytes = in.readAllBytes();
        }
        ClassFile.Annotation mixin = ClassFile.read(bytes).annotation(LoadCheck.MIXIN);
        if (mixin == null) {
            return "is not a hook class (no @Mixin)";
        }
        for (String key : List.of("value", "targets")) {
            if (mixin.values().get(key) instanceof List<?> list) {
                for (Object t : list) {
                    targets.add(String.valueOf(t).replace('/', '.'));
                }
            }
        }
        if (targets.isEmpty()) {
            return "names no target class";
        }
        return null;
    }

    private static boolean fromJar(GameClassLoader.Defined d, Path jar) {
        try {
            return d.source() != null && Path.of(d.source().toURI()).equals(jar);
        } catch (URISyntaxException | IllegalArgumentException e) {
            return false;
        }
    }

    private static String readFromJar(Path jar, String name) throws IOException {
        try (ZipFile zip = new ZipFile(jar.toFile())) {
            ZipEntry e = zip.getEntry(name);
            if (e == null) {
                throw new IOException(jar.getFileName() + " has no " + name);
            }
            try (InputStream in = zip.getInputStream(e)) {
                return new String(in.readAllBytes(), StandardCharsets.UTF_8);
            }
        }
    }

    private static Path ownLocation() {
        try {
            return Path.of(StandinLoader.class.getProtectionDomain().getCodeSource().getLocation().toURI());
        } catch (URISyntaxException e) {
            throw new IllegalStateException(e);
        }
    }

    private static void scan(Path modsDir, Path cache, List<ModMetadata> mods, List<Path> classPath)
            throws IOException {
        if (!Files.isDirectory(modsDir)) {
            return;
        }
        List<Path> jars;
        try (Stream<Path> s = Files.list(modsDir)) {
            jars = s.filter(p -> p.getFileName().toString().endsWith(".jar") && Files.isRegularFile(p)).sorted().toList();
        }
        for (Path jar : jars) {
            readJar(jar, cache, mods, classPath);
        }
    }

    /** Whether a jar carries mod metadata; the loader skips a nested jar that does not. */
    private static boolean hasModJson(Path jar) throws IOException {
        try (ZipFile zip = new ZipFile(jar.toFile())) {
            return zip.getEntry("fabric.mod.json") != null;
        }
    }

    private static void readJar(Path jar, Path cache, List<ModMetadata> mods, List<Path> classPath)
            throws IOException {
        try (ZipFile zip = new ZipFile(jar.toFile())) {
            ZipEntry meta = zip.getEntry("fabric.mod.json");
            classPath.add(jar);
            if (meta == null) {
                return;
            }
            String json;
            try (InputStream in = zip.getInputStream(meta)) {
                json = new String(in.readAllBytes(), StandardCharsets.UTF_8);
            }
            ModMetadata m = ModMetadata.parse(json, jar);
            mods.add(m);
            for (String nested : m.nestedJars()) {
                ZipEntry e = zip.getEntry(nested);
                if (e == null) {
                    throw new IOException(jar.getFileName() + " names the missing nested jar " + nested);
                }
                String file = nested.substring(nested.lastIndexOf('/') + 1);
                if (file.isEmpty() || file.contains("..")) {
                    throw new IOException(jar.getFileName() + " names the nested jar " + nested);
                }
                Path target = cache.resolve(m.id()).resolve(file);
                Files.createDirectories(target.getParent());
                try (InputStream in = zip.getInputStream(e)) {
                    Files.copy(in, target, StandardCopyOption.REPLACE_EXISTING);
                }
                if (hasModJson(target)) {
                    readJar(target, cache, mods, classPath);
                }
            }
        }
    }
}
