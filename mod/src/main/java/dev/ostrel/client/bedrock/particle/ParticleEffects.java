package dev.ostrel.client.bedrock.particle;

import dev.ostrel.client.molang.MolangLog;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.concurrent.ConcurrentHashMap;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

/** The registry of compiled effects by id, filled from the mod's resources and from packs. */
public final class ParticleEffects {
    public static final String DIRECTORY = "assets/brunde/particles";
    public static final String SUFFIX = ".particle.json";
    private static final Map<String, ParticleEffect> EFFECTS = new ConcurrentHashMap<>();

    private ParticleEffects() {}

    public static String path(String id) {
        return DIRECTORY + "/" + id + SUFFIX;
    }

    public static void register(String id, ParticleEffect effect) {
        EFFECTS.put(id, effect);
    }

    /** Keeps an existing entry; returns the effect in force. */
    public static ParticleEffect registerIfAbsent(String id, ParticleEffect effect) {
        ParticleEffect old = EFFECTS.putIfAbsent(id, effect);
        return old != null ? old : effect;
    }

    public static Optional<ParticleEffect> find(String id) {
        return Optional.ofNullable(EFFECTS.get(id));
    }

    public static List<String> ids() {
        List<String> ids = new ArrayList<>(EFFECTS.keySet());
        Collections.sort(ids);
        return ids;
    }

    public static void clear() {
        EFFECTS.clear();
    }

    public static ParticleEffect parse(String json, String source) {
        return BedrockParticleParser.parse(json, source);
    }

    public static ParticleEffect load(String id) {
        return load(id, ParticleEffects.class.getClassLoader());
    }

    public static ParticleEffect load(String id, ClassLoader loader) {
        ParticleEffect known = EFFECTS.get(id);
        if (known != null) {
            return known;
        }
        String resource = path(id);
        String text;
        try (InputStream in = loader.getResourceAsStream(resource)) {
            if (in == null) {
                throw new ParticleParseException(resource + ": no such classpath resource");
            }
            text = new String(in.readAllBytes(), StandardCharsets.UTF_8);
        } catch (IOException e) {
            throw new ParticleParseException(resource + ": could not be read \u2014 " + e.getMessage(), e);
        }
        return registerIfAbsent(id, parse(text, resource));
    }

    public static ParticleEffect loadFile(Path path) {
        String text;
        try {
            text = Files.readString(path, StandardCharsets.UTF_8);
        } catch (IOException e) {
            throw new ParticleParseException(path + ": could not be read \u2014 " + e.getMessage(), e);
        }
        return parse(text, path.getFileName().toString());
    }

    public static ParticleEffect loadFromJar(Path jar, String id) {
        String entry = path(id);
        try (ZipFile zip = new ZipFile(jar.toFile())) {
            ZipEntry e = zip.getEntry(entry);
            if (e == null) {
                throw new ParticleParseException(jar + "!" + entry + ": entry not found");
            }
            String text;
            try (InputStream in = zip.getInputStream(e)) {
                text = new String(in.readAllBytes(), StandardCharsets.UTF_8);
            }
            return parse(text, jar.getFileName() + "!" + entry);
        } catch (IOException e) {
            throw new ParticleParseException(jar + "!" + entry + ": could not be read \u2014 " + e.getMessage(), e);
        }
    }

    /** The id of a jar entry "assets/brunde/particles/{id}.particle.json", if it is one. */
    public static Optional<String> idOfEntry(String entryName) {
        String prefix = DIRECTORY + "/";
        if (entryName == null || !entryName.startsWith(prefix) || !entryName.endsWith(SUFFIX)) {
            return Optional.empty();
        }
        String id = entryName.substring(prefix.length(), entryName.length() - SUFFIX.length());
        return id.isEmpty() || id.indexOf('/') >= 0 ? Optional.empty() : Optional.of(id);
    }

    /** The effect, or nothing after one warning per id. */
    public static Optional<ParticleEffect> loadQuietly(String id) {
        try {
            return Optional.of(load(id));
        } catch (ParticleParseException e) {
            MolangLog.warnOnce("particle:" + id, "Ostrel particles: " + id + " failed to load \u2014 " + e.getMessage());
            return Optional.empty();
        }
    }
}
