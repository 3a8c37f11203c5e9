package dev.ostrel.standin.loader;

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
import java.util.List;
import java.util.Map;
import java.util.stream.Stream;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

/**
 * The stand-in's mod loader: reads fabric.mod.json from every jar in the mods folder, unpacks nested
 * jars onto the class path, checks dependencies and starts the game with the mods in one class loader.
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
            GameClassLoader loader = new GameClassLoader(urls, StandinLoader.class.getClassLoader());
            Class<?> game = Class.forName(GAME_CLASS, true, loader);
            return (GameControl) game.getMethod("start", LaunchOptions.class, List.class, Map.class)
                    .invoke(null, options, List.copyOf(mods), Map.copyOf(versions));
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
                readJar(target, cache, mods, classPath);
            }
        }
    }
}
