package dev.ostrel.client.video;

import com.google.gson.Gson;
import com.google.gson.GsonBuilder;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import com.google.gson.JsonPrimitive;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.files.AtomicFiles;
import dev.ostrel.client.platform.Platform;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * The renderer mod's options file, edited in place: only the keys set here change, every other group
 * and key is written back as it was read. An unreadable file is left alone until the next start.
 */
public final class SodiumOptionsFile {
    public static final String FILE = "sodium-options.json";
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static final Gson GSON = new GsonBuilder().setPrettyPrinting().disableHtmlEscaping().create();

    private final Path path;
    private final JsonObject root;
    private boolean dirty;

    public SodiumOptionsFile(Path configDir) {
        this.path = configDir.resolve(FILE);
        this.root = read(path);
    }

    public static boolean present() {
        return Platform.get().loader().isModLoaded("sodium");
    }

    private static JsonObject read(Path path) {
        if (!Files.exists(path)) {
            return new JsonObject();
        }
        try {
            String text = Files.readString(path, StandardCharsets.UTF_8);
            if (text.isBlank()) {
                return new JsonObject();
            }
            JsonElement e = JsonParser.parseString(text);
            if (!e.isJsonObject()) {
                throw new IOException("not a JSON object");
            }
            return e.getAsJsonObject();
        } catch (IOException | RuntimeException e) {
            LOG.warn("Ostrel video: sodium-options.json unreadable \u2014 leaving it alone: {}", e.toString());
            return null;
        }
    }

    public boolean writable() {
        return root != null;
    }

    private JsonPrimitive value(String group, String key) {
        if (root == null) {
            return null;
        }
        JsonElement g = root.get(group);
        if (g == null || !g.isJsonObject()) {
            return null;
        }
        JsonElement v = g.getAsJsonObject().get(key);
        return v != null && v.isJsonPrimitive() ? v.getAsJsonPrimitive() : null;
    }

    public boolean bool(String group, String key, boolean def) {
        JsonPrimitive v = value(group, key);
        if (v == null) {
            return def;
        }
        return v.isBoolean() ? v.getAsBoolean() : Boolean.parseBoolean(v.getAsString());
    }

    public int intValue(String group, String key, int def) {
        JsonPrimitive v = value(group, key);
        if (v == null) {
            return def;
        }
        try {
            double d = Double.parseDouble(v.getAsString());
            return d == Math.rint(d) && Math.abs(d) <= Integer.MAX_VALUE ? (int) d : def;
        } catch (NumberFormatException e) {
            return def;
        }
    }

    public String string(String group, String key, String def) {
        JsonPrimitive v = value(group, key);
        return v == null ? def : v.getAsString();
    }

    private JsonObject group(String group) {
        JsonElement g = root.get(group);
        if (g == null || !g.isJsonObject()) {
            JsonObject o = new JsonObject();
            root.add(group, o);
            return o;
        }
        return g.getAsJsonObject();
    }

    public void setBool(String group, String key, boolean v) {
        if (root != null) {
            group(group).addProperty(key, v);
            save();
        }
    }

    public void setInt(String group, String key, int v) {
        if (root != null) {
            group(group).addProperty(key, v);
            save();
        }
    }

    public void setString(String group, String key, String v) {
        if (root != null) {
            group(group).addProperty(key, v);
            save();
        }
    }

    public void setIntDeferred(String group, String key, int v) {
        if (root != null) {
            group(group).addProperty(key, v);
            dirty = true;
        }
    }

    public void flush() {
        if (dirty) {
            dirty = false;
            save();
        }
    }

    /** Writes the whole object through a temporary file moved into place. */
    private void save() {
        try {
            AtomicFiles.write(path, path.resolveSibling(FILE + ".tmp"), GSON.toJson(root));
        } catch (IOException | RuntimeException e) {
            LOG.warn("Ostrel video: sodium-options.json write failed: {}", e.toString());
        }
    }
}
