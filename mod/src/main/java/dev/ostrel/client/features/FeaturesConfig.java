package dev.ostrel.client.features;

import com.google.gson.Gson;
import com.google.gson.GsonBuilder;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.json.JsonNesting;
import dev.ostrel.client.perf.PerfTweaks;
import dev.ostrel.client.platform.OptionStore;
import java.io.IOException;
import java.math.BigDecimal;
import java.math.RoundingMode;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.BasicFileAttributes;
import java.nio.file.attribute.FileTime;
import java.util.ArrayList;
import java.util.Collection;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Objects;
import java.util.function.Consumer;

/**
 * The single owner of config/ostrel/features.json inside the game: module states, widget placements,
 * options, performance switches and one-time flags.
 *
 * <p>The launcher writes the same file while the game runs. Before each write the file is read again
 * when it changed on disk, and the change being saved (plus any unsaved live changes) is applied on
 * top, so the other writer's entries survive. Writes go through a temporary file moved into place.
 * Entries and members this build does not know are kept as they were read.
 */
public final class FeaturesConfig implements PerfTweaks.Options {
    public static final String FILE_NAME = "features.json";
    public static final String FLAG_CHAT_DEFAULTS = "chatDefaultsApplied";
    static final OstrelLog LOG = new OstrelLog("ostrel");
    private static final Gson GSON = new GsonBuilder().setPrettyPrinting().disableHtmlEscaping().create();
    private static final List<String> KNOWN_MEMBERS = List.of("enabled", "anchor", "x", "y", "scale", "options");

    private static volatile FeaturesConfig instance;

    private final Path path;
    private volatile ModuleDirectory directory;
    private volatile Snapshot state = new Snapshot();
    private FileStamp stamp;
    private final List<Consumer<Snapshot>> unsaved = new ArrayList<>();

    /** Identity of the file as last read or written: time, size and file key. */
    record FileStamp(FileTime modified, long size, Object key) {
        static FileStamp of(Path path) throws IOException {
            BasicFileAttributes a = Files.readAttributes(path, BasicFileAttributes.class);
            return new FileStamp(a.lastModifiedTime(), a.size(), a.fileKey());
        }
    }

    /** The whole in-memory state; replaced, never changed in place once published. */
    static final class Snapshot {
        final Map<String, ModuleState> modules = new LinkedHashMap<>();
        final Map<String, Boolean> flags = new LinkedHashMap<>();
        final Map<String, JsonElement> unknown = new LinkedHashMap<>();

        Snapshot copy() {
            Snapshot s = new Snapshot();
            modules.forEach((k, v) -> s.modules.put(k, v.copy()));
            s.flags.putAll(flags);
            unknown.forEach((k, v) -> s.unknown.put(k, v.deepCopy()));
            return s;
        }

        ModuleState entry(String id) {
            return modules.computeIfAbsent(id, k -> new ModuleState());
        }
    }

    public FeaturesConfig(Path path, ModuleDirectory directory) {
        this.path = path;
        this.directory = directory == null ? ModuleDirectory.NONE : directory;
    }

    /** Creates the instance for the file under the game's config folder and loads it. */
    public static FeaturesConfig init(Path configDir, ModuleDirectory directory) {
        FeaturesConfig c = new FeaturesConfig(configDir.resolve("ostrel").resolve(FILE_NAME), directory);
        c.load();
        instance = c;
        return c;
    }

    /** The instance; before {@link #init} an in-memory one that never touches a file. */
    public static FeaturesConfig get() {
        FeaturesConfig c = instance;
        if (c == null) {
            synchronized (FeaturesConfig.class) {
                c = instance;
                if (c == null) {
                    c = new FeaturesConfig(null, ModuleDirectory.NONE);
                    instance = c;
                }
            }
        }
        return c;
    }

    /** Re-reads the file when it exists and changed since it was last read or written. */
    public static void reloadIfChanged() {
        get().reloadWhenChanged();
    }

    public Path path() {
        return path;
    }

    public void setDirectory(ModuleDirectory directory) {
        this.directory = directory == null ? ModuleDirectory.NONE : directory;
    }

    // --- reading ---

    public boolean enabled(String id) {
        if (!directory.isModule(id)) {
            return false;
        }
        ModuleState s = state.modules.get(id);
        if (s != null && s.enabled != null) {
            return s.enabled;
        }
        return directory.defaultOn(id);
    }

    public String option(Module module, String key) {
        ModuleState s = state.modules.get(module.id());
        if (s != null && s.options.containsKey(key)) {
            return s.options.get(key);
        }
        ModuleOption o = module.findOption(key);
        return o == null ? "" : o.defaultValue();
    }

    @Override
    public String optionRaw(String id, String key, String fallback) {
        ModuleState s = state.modules.get(id);
        if (s != null && s.options.containsKey(key)) {
            return s.options.get(key);
        }
        return fallback;
    }

    public boolean hasPlacement(String id) {
        ModuleState s = state.modules.get(id);
        return s != null && s.placement != null;
    }

    public WidgetPlacement placement(HudModule module) {
        ModuleState s = state.modules.get(module.id());
        if (s != null && s.placement != null) {
            return s.placement;
        }
        return new WidgetPlacement(module.defaultAnchor(), module.defaultOffsetX(), module.defaultOffsetY(),
                module.defaultScale());
    }

    public boolean flag(String name) {
        return Boolean.TRUE.equals(state.flags.get(name));
    }

    /** The stored enabled value of an entry, or null when unset. */
    public Boolean storedEnabled(String id) {
        ModuleState s = state.modules.get(id);
        return s == null ? null : s.enabled;
    }

    // --- changing ---

    public void setEnabled(String id, boolean on) {
        commit(s -> s.entry(id).enabled = on);
    }

    public void setOption(String id, String key, String value) {
        commit(s -> s.entry(id).options.put(key, value));
    }

    public void setPlacement(String id, HudAnchor anchor, float x, float y, float scale) {
        commit(s -> s.entry(id).placement = new WidgetPlacement(anchor, x, y, scale));
    }

    public void clearPlacement(String id) {
        if (hasPlacement(id)) {
            commit(s -> s.entry(id).placement = null);
        }
    }

    public void setFlag(String name) {
        commit(s -> s.flags.put(name, true));
    }

    /** Changes an option without writing (while a slider is dragged); {@link #persist} saves it. */
    public void setOptionLive(String id, String key, String value) {
        stage(s -> s.entry(id).options.put(key, value));
    }

    /** Applies a shared layout entry without writing. */
    public void applyShared(String id, Boolean enabled, WidgetPlacement placement, Map<String, String> options) {
        WidgetPlacement p = placement == null ? null : placement.copy();
        Map<String, String> o = Map.copyOf(options);
        stage(s -> {
            ModuleState e = s.entry(id);
            if (enabled != null) {
                e.enabled = enabled;
            }
            e.placement = p == null ? null : p.copy();
            e.options.putAll(o);
        });
    }

    /** Like {@link #applyShared}, first dropping the given option keys. */
    public void applyProfile(String id, Boolean enabled, WidgetPlacement placement, Collection<String> dropKeys,
                             Map<String, String> options) {
        List<String> drop = List.copyOf(dropKeys);
        WidgetPlacement p = placement == null ? null : placement.copy();
        Map<String, String> o = Map.copyOf(options);
        stage(s -> {
            ModuleState e = s.entry(id);
            drop.forEach(e.options::remove);
            if (enabled != null) {
                e.enabled = enabled;
            }
            e.placement = p == null ? null : p.copy();
            e.options.putAll(o);
        });
    }

    /** Writes the whole state. */
    public void persist() {
        commit(s -> {});
    }

    private synchronized void stage(Consumer<Snapshot> change) {
        Snapshot next = state.copy();
        change.accept(next);
        state = next;
        unsaved.add(change);
    }

    private synchronized void commit(Consumer<Snapshot> change) {
        if (path != null && changedOnDisk()) {
            load();
        }
        Snapshot next = state.copy();
        change.accept(next);
        state = next;
        unsaved.clear();
        if (path != null) {
            save(next);
        }
    }

    // --- the file ---

    private boolean changedOnDisk() {
        try {
            return !Objects.equals(FileStamp.of(path), stamp);
        } catch (IOException e) {
            return false;
        }
    }

    synchronized void reloadWhenChanged() {
        if (path == null) {
            return;
        }
        try {
            if (Files.exists(path) && changedOnDisk()) {
                load();
            }
        } catch (RuntimeException ignored) {
            // a failed re-read keeps the state
        }
    }

    /** Reads the file, replacing the state; a missing file keeps it, a broken one keeps it with a warning. */
    public synchronized void load() {
        if (path == null || !Files.exists(path)) {
            return;
        }
        try {
            try {
                stamp = FileStamp.of(path);
            } catch (NoSuchFileException gone) {
                return;
            }
            String text = Files.readString(path, StandardCharsets.UTF_8);
            JsonNesting.check(text);
            JsonElement root = JsonParser.parseString(text);
            if (!root.isJsonObject()) {
                throw new IOException("not a JSON object");
            }
            Snapshot read = parse(root.getAsJsonObject());
            for (Consumer<Snapshot> change : unsaved) {
                change.accept(read);
            }
            state = read;
        } catch (Exception e) {
            LOG.warn("features.json unreadable \u2014 using defaults: {}", e.toString());
        }
    }

    static Snapshot parse(JsonObject root) {
        Snapshot s = new Snapshot();
        JsonElement flags = root.get("flags");
        if (flags != null && flags.isJsonObject()) {
            for (Map.Entry<String, JsonElement> f : flags.getAsJsonObject().entrySet()) {
                if (f.getValue().isJsonPrimitive()) {
                    s.flags.put(f.getKey(), truthy(f.getValue()));
                }
            }
        }
        JsonElement modules = root.get("modules");
        if (modules != null && modules.isJsonObject()) {
            for (Map.Entry<String, JsonElement> m : modules.getAsJsonObject().entrySet()) {
                if (m.getValue().isJsonObject()) {
                    s.modules.put(m.getKey(), parseEntry(m.getValue().getAsJsonObject()));
                }
            }
        }
        for (Map.Entry<String, JsonElement> e : root.entrySet()) {
            if (!e.getKey().equals("schema") && !e.getKey().equals("modules") && !e.getKey().equals("flags")) {
                s.unknown.put(e.getKey(), e.getValue().deepCopy());
            }
        }
        return s;
    }

    private static ModuleState parseEntry(JsonObject o) {
        ModuleState st = new ModuleState();
        JsonElement enabled = o.get("enabled");
        if (enabled != null && enabled.isJsonPrimitive()) {
            st.enabled = truthy(enabled);
        }
        JsonElement anchor = o.get("anchor");
        if (anchor != null && anchor.isJsonPrimitive()) {
            st.placement = new WidgetPlacement(HudAnchor.byKey(anchor.getAsString()), number(o, "x", 16),
                    number(o, "y", 16), number(o, "scale", 1));
        }
        JsonElement options = o.get("options");
        if (options != null && options.isJsonObject()) {
            for (Map.Entry<String, JsonElement> opt : options.getAsJsonObject().entrySet()) {
                if (opt.getValue().isJsonPrimitive()) {
                    st.options.put(opt.getKey(), opt.getValue().getAsString());
                }
            }
        }
        for (Map.Entry<String, JsonElement> e : o.entrySet()) {
            if (!KNOWN_MEMBERS.contains(e.getKey())) {
                st.unknown.put(e.getKey(), e.getValue().deepCopy());
            }
        }
        return st;
    }

    private static boolean truthy(JsonElement v) {
        var p = v.getAsJsonPrimitive();
        if (p.isBoolean()) {
            return p.getAsBoolean();
        }
        return p.isString() && p.getAsString().toLowerCase(Locale.ROOT).equals("true");
    }

    /**
     * A number member read from a plain value; a text that is no number, or a number that is not
     * finite as a 32-bit float ("NaN", "Infinity", 1e40), fails the whole read.
     */
    private static float number(JsonObject o, String key, float fallback) {
        JsonElement v = o.get(key);
        if (v == null || !v.isJsonPrimitive()) {
            return fallback;
        }
        float f = (float) Double.parseDouble(v.getAsString().trim());
        if (!Float.isFinite(f)) {
            throw new NumberFormatException("\"" + key + "\" is not a finite number: " + v.getAsString());
        }
        return f;
    }

    static JsonObject toJson(Snapshot s) {
        JsonObject root = new JsonObject();
        root.addProperty("schema", 1);
        JsonObject modules = new JsonObject();
        for (Map.Entry<String, ModuleState> m : s.modules.entrySet()) {
            ModuleState st = m.getValue();
            JsonObject e = new JsonObject();
            if (st.enabled != null) {
                e.addProperty("enabled", st.enabled);
            }
            if (st.placement != null) {
                e.addProperty("anchor", st.placement.anchor.key());
                e.addProperty("x", round1(st.placement.x));
                e.addProperty("y", round1(st.placement.y));
                e.addProperty("scale", round1(st.placement.scale));
            }
            if (!st.options.isEmpty()) {
                JsonObject opts = new JsonObject();
                st.options.forEach(opts::addProperty);
                e.add("options", opts);
            }
            st.unknown.forEach((k, v) -> e.add(k, v.deepCopy()));
            modules.add(m.getKey(), e);
        }
        root.add("modules", modules);
        if (!s.flags.isEmpty()) {
            JsonObject flags = new JsonObject();
            s.flags.forEach(flags::addProperty);
            root.add("flags", flags);
        }
        s.unknown.forEach((k, v) -> root.add(k, v.deepCopy()));
        return root;
    }

    /** One decimal place of the value as the player sees it (1.15f is 1.2, not 1.1). */
    private static double round1(float v) {
        if (!Float.isFinite(v)) {
            return 0;
        }
        return new BigDecimal(Float.toString(v)).setScale(1, RoundingMode.HALF_UP).doubleValue();
    }

    private void save(Snapshot s) {
        Path tmp = null;
        try {
            Path dir = path.toAbsolutePath().getParent();
            Files.createDirectories(dir);
            tmp = Files.createTempFile(dir, FILE_NAME + ".", ".tmp");
            Files.writeString(tmp, GSON.toJson(toJson(s)), StandardCharsets.UTF_8);
            try {
                Files.move(tmp, path, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
            } catch (AtomicMoveNotSupportedException e) {
                Files.move(tmp, path, StandardCopyOption.REPLACE_EXISTING);
            }
            tmp = null;
            stamp = FileStamp.of(path);
        } catch (IOException | RuntimeException e) {
            LOG.warn("features.json write failed: {}", e.toString());
        } finally {
            if (tmp != null) {
                try {
                    Files.deleteIfExists(tmp);
                } catch (IOException ignored) {
                    // the temporary file stays behind; the next write uses a new one
                }
            }
        }
    }

    /**
     * Once per installation: moves three chat options that still hold the game's defaults to
     * relaxed values. The flag is set (and written) before anything else.
     */
    public void applyRelaxedChatDefaults(OptionStore options) {
        if (flag(FLAG_CHAT_DEFAULTS)) {
            return;
        }
        setFlag(FLAG_CHAT_DEFAULTS);
        boolean changed = relax(options, OptionStore.CHAT_SCALE, 1.0, 0.7);
        changed |= relax(options, OptionStore.CHAT_HEIGHT_UNFOCUSED, 0.4375, 0.125);
        changed |= relax(options, OptionStore.TEXT_BACKGROUND_OPACITY, 0.5, 0.35);
        if (changed) {
            options.save();
            LOG.info("Ostrel: relaxed chat defaults applied (one-time)");
        }
    }

    private static boolean relax(OptionStore options, String key, double gameDefault, double relaxed) {
        double current = options.number(key, Double.NaN);
        if (Math.abs(current - gameDefault) < 0.001) {
            options.setNumber(key, relaxed);
            return true;
        }
        return false;
    }
}
