package dev.ostrel.client.store;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.files.AtomicFiles;
import dev.ostrel.client.net.CappedHttp;
import dev.ostrel.client.platform.Platform;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.Properties;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.function.Consumer;

/**
 * The signed content manifest: accepted only with a valid Minisign signature by the built-in key,
 * never older than a version this installation already accepted (a persisted floor), cached on
 * disk and re-verified at the next start.
 */
public final class ContentManifest {
    public static final long MAX_BYTES = 2 * 1024 * 1024;
    static final String KEY_RESOURCE = "/dev/ostrel/client/build.properties";
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    public record Item(String id, String name, String kind, String slot, String category, String previewUrl,
            String release, boolean available) {}

    public record EmoteMeta(String id, String name, boolean gesture, boolean loops, double durationTicks,
            boolean autoWalk, double speed, String dataUrl, boolean available, String release, boolean v2,
            String dataUrlV2, String contentHash, String contentHashV2) {}

    /** A pack entry; "code" says the pack may carry code items (unsigned packs never may). */
    public record PackMeta(String id, int version, int apiLevel, String drops, List<String> items, long bytes,
            String contentHash, String dataUrl, boolean available, String release, boolean code) {}

    public record Manifest(long version, String generatedAt, Map<String, Item> items, List<EmoteMeta> emotes,
            List<PackMeta> packs) {}

    private static volatile ContentManifest global;

    private final String key;
    private final Path manifestFile;
    private final Path signatureFile;
    private final Path floorFile;
    private volatile Manifest current;
    private volatile long floor;
    private final List<Consumer<Manifest>> listeners = new CopyOnWriteArrayList<>();
    private final CappedHttp http = new CappedHttp(Duration.ofSeconds(8));

    public ContentManifest(String key, Path dir) {
        this.key = key == null ? "" : key.trim();
        this.manifestFile = dir.resolve("manifest.json");
        this.signatureFile = dir.resolve("manifest.json.minisig");
        this.floorFile = dir.resolve("manifest.floor");
    }

    /** At client start: the built-in key, the floor, then the cached copy when both files exist; each accepted
     * manifest goes to the given listener. */
    public static void init(Consumer<Manifest> accepted) {
        ContentManifest m = new ContentManifest(builtinKey(), Platform.get().loader().configDir().resolve("ostrel"));
        m.onAccepted(accepted);
        global = m;
        m.start();
    }

    public static Optional<ContentManifest> get() {
        return Optional.ofNullable(global);
    }

    public static boolean ready() {
        return global != null;
    }

    static String builtinKey() {
        Properties p = new Properties();
        try (InputStream in = ContentManifest.class.getResourceAsStream(KEY_RESOURCE)) {
            if (in != null) {
                p.load(in);
            }
        } catch (IOException ignored) {
            // no key: the manifest stays disabled
        }
        return p.getProperty("content.key", "").trim();
    }

    public void onAccepted(Consumer<Manifest> listener) {
        listeners.add(listener);
    }

    public void start() {
        floor = readFloor();
        if (Files.exists(manifestFile) && Files.exists(signatureFile)) {
            try {
                accept(Files.readString(manifestFile, StandardCharsets.UTF_8),
                        Files.readString(signatureFile, StandardCharsets.UTF_8), "cache", false);
            } catch (IOException | RuntimeException e) {
                LOG.warn("Ostrel content: cached manifest unreadable: {}", e.toString());
            }
        }
    }

    private long readFloor() {
        if (!Files.exists(floorFile)) {
            return 0;
        }
        try {
            return Long.parseLong(Files.readString(floorFile, StandardCharsets.UTF_8).trim());
        } catch (IOException | RuntimeException e) {
            LOG.warn("Ostrel content: version floor unreadable ({}) — rollback protection is off until the next manifest",
                    e.toString());
            return 0;
        }
    }

    public Optional<Manifest> current() {
        return Optional.ofNullable(current);
    }

    public long floor() {
        return floor;
    }

    public Optional<Item> item(String id) {
        Manifest m = current;
        return m == null ? Optional.empty() : Optional.ofNullable(m.items().get(id));
    }

    public Optional<PackMeta> pack(String id) {
        Manifest m = current;
        if (m != null) {
            for (PackMeta p : m.packs()) {
                if (p.id().equals(id)) {
                    return Optional.of(p);
                }
            }
        }
        return Optional.empty();
    }

    /** Fetches the manifest and its signature from the service and accepts the pair. */
    public void refresh(String base) {
        if (key.isEmpty()) {
            LOG.warnOnce("content-no-key", "Ostrel content: no content key compiled in — manifest disabled, constants apply");
            return;
        }
        try {
            String text = download(base + "/content/manifest.json");
            String sig = download(base + "/content/manifest.json.minisig");
            if (text == null || sig == null) {
                return;
            }
            accept(text, sig, base, true);
        } catch (Exception e) {
            LOG.debug("Ostrel content: manifest refresh failed: {}", e.toString());
        }
    }

    private String download(String url) throws IOException, InterruptedException {
        try {
            CappedHttp.Response r = http.send("GET", url, Map.of(), null, Duration.ofSeconds(10), MAX_BYTES, 8192,
                    "manifest exceeds " + MAX_BYTES + " bytes");
            return r.status() == 200 ? new String(r.body(), StandardCharsets.UTF_8) : null;
        } catch (CappedHttp.TooLarge e) {
            return null;
        }
    }

    /** Accepts a manifest and its signature; true when it became current. */
    public synchronized boolean accept(String text, String signature, String source, boolean persist) {
        if (key.isEmpty()) {
            return false;
        }
        if (!Minisign.verify(key, signature, text.getBytes(StandardCharsets.UTF_8))) {
            LOG.warn("Ostrel content: manifest from {} has no valid signature by key {} — ignored", source,
                    Minisign.keyId(key));
            return false;
        }
        Manifest m;
        try {
            m = parse(text);
        } catch (RuntimeException e) {
            LOG.warn("Ostrel content: manifest from {} malformed: {}", source, e.getMessage());
            return false;
        }
        Manifest old = current;
        if (old != null && m.version() < old.version()) {
            LOG.warn("Ostrel content: manifest v{} from {} is older than v{} — ignored", m.version(), source,
                    old.version());
            return false;
        }
        if (old != null && m.version() == old.version()) {
            return false;
        }
        if (m.version() < floor) {
            LOG.warn("Ostrel content: manifest v{} from {} is older than v{}, which this install already accepted — "
                    + "ignored (rollback)", m.version(), source, floor);
            return false;
        }
        current = m;
        if (m.version() > floor) {
            floor = m.version();
            try {
                AtomicFiles.write(floorFile, Long.toString(floor));
            } catch (IOException | RuntimeException e) {
                LOG.warn("Ostrel content: version floor not written: {}", e.toString());
            }
        }
        LOG.info("Ostrel content: manifest v{} from {} ({} items, {} emotes, {} packs)", m.version(), source,
                m.items().size(), m.emotes().size(), m.packs().size());
        for (Consumer<Manifest> l : listeners) {
            l.accept(m);
        }
        if (persist) {
            try {
                AtomicFiles.write(manifestFile, text);
                AtomicFiles.write(signatureFile, signature);
            } catch (IOException | RuntimeException e) {
                LOG.warn("Ostrel content: manifest cache write failed: {}", e.toString());
            }
        }
        return true;
    }

    /** The cosmetic items whose slot key is known, id → slot, in manifest order. */
    public static Map<String, CosmeticSlot> listing(Manifest m) {
        Map<String, CosmeticSlot> out = new LinkedHashMap<>();
        for (Item i : m.items().values()) {
            if ("cosmetic".equals(i.kind()) && i.slot() != null) {
                CosmeticSlot.byKey(i.slot()).ifPresent(s -> out.put(i.id(), s));
            }
        }
        return out;
    }

    private static String text(JsonObject o, String k, String def) {
        JsonElement e = o.get(k);
        return e == null || e.isJsonNull() ? def : e.getAsString();
    }

    private static boolean bool(JsonObject o, String k, boolean def) {
        JsonElement e = o.get(k);
        return e == null || e.isJsonNull() ? def : e.getAsBoolean();
    }

    private static JsonArray array(JsonObject o, String k) {
        JsonElement e = o.get(k);
        return e != null && e.isJsonArray() ? e.getAsJsonArray() : new JsonArray();
    }

    private static String required(JsonObject o, String k) {
        JsonElement e = o.get(k);
        if (e == null || e.isJsonNull()) {
            throw new IllegalArgumentException("missing \"" + k + "\"");
        }
        return e.getAsString();
    }

    static Manifest parse(String text) {
        JsonObject o = JsonParser.parseString(text).getAsJsonObject();
        if (!o.has("version") || !o.get("version").isJsonPrimitive() || !o.get("version").getAsJsonPrimitive().isNumber()) {
            throw new IllegalArgumentException("missing \"version\"");
        }
        long version = o.get("version").getAsLong();
        Map<String, Item> items = new LinkedHashMap<>();
        for (JsonElement e : array(o, "catalog")) {
            JsonObject i = e.getAsJsonObject();
            String id = required(i, "id");
            items.put(id, new Item(id, text(i, "name", id), text(i, "kind", "cosmetic"), text(i, "slot", null),
                    text(i, "category", null), text(i, "previewUrl", null), text(i, "release", null),
                    bool(i, "available", true)));
        }
        List<EmoteMeta> emotes = new ArrayList<>();
        for (JsonElement e : array(o, "emotes")) {
            JsonObject i = e.getAsJsonObject();
            String id = required(i, "id");
            if (!i.has("durationTicks") || !i.get("durationTicks").isJsonPrimitive()) {
                throw new IllegalArgumentException("emote " + id + " has no \"durationTicks\"");
            }
            double speed = i.has("speed") && !i.get("speed").isJsonNull() ? i.get("speed").getAsDouble() : 1;
            emotes.add(new EmoteMeta(id, text(i, "name", id), "gesture".equalsIgnoreCase(text(i, "category", "dance")),
                    bool(i, "loops", false), i.get("durationTicks").getAsDouble(), bool(i, "autoWalk", false),
                    speed <= 0 ? 1 : speed, text(i, "dataUrl", "/v1/emote-data/" + id), bool(i, "available", true),
                    text(i, "release", null), bool(i, "v2", false), text(i, "dataUrlV2", null),
                    text(i, "contentHash", ""), text(i, "contentHashV2", "")));
        }
        List<PackMeta> packs = new ArrayList<>();
        for (JsonElement e : array(o, "packs")) {
            JsonObject i = e.getAsJsonObject();
            String id = required(i, "id");
            List<String> ids = new ArrayList<>();
            array(i, "items").forEach(x -> ids.add(x.getAsString()));
            packs.add(new PackMeta(id, i.has("version") ? i.get("version").getAsInt() : 0,
                    i.has("apiLevel") ? i.get("apiLevel").getAsInt() : 0, text(i, "drops", null), List.copyOf(ids),
                    i.has("bytes") ? i.get("bytes").getAsLong() : 0, text(i, "contentHash", ""),
                    text(i, "dataUrl", "/v1/pack-data/" + id), bool(i, "available", true), text(i, "release", null),
                    bool(i, "code", false)));
        }
        return new Manifest(version, text(o, "generatedAt", ""), Collections.unmodifiableMap(items), List.copyOf(emotes),
                List.copyOf(packs));
    }
}
