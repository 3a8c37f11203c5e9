package dev.ostrel.client.cosmetics;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import com.google.gson.JsonPrimitive;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.files.AtomicFiles;
import dev.ostrel.client.json.JsonNesting;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Optional;
import java.util.UUID;
import java.util.concurrent.Executor;
import java.util.concurrent.Executors;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.function.LongSupplier;

/**
 * The local player's side of config/ostrel/cosmetics.json, shared with the launcher.
 *
 * <p>File contract (both writers): one UTF-8 JSON object with "schema" 1, "loadoutSetAt" (Unix
 * milliseconds of the last change of "loadout" by whichever side made it; absent reads as 0),
 * "loadout" (slot key → piece id), "options" (piece id → option name → text) and "friends" (player
 * id in the dashed lower-case form → loadout). Readers accept friend keys with or without dashes.
 * Both sides write a temporary file beside it and move it over the file atomically. Ownership of
 * "loadout": the newer "loadoutSetAt" wins — the launcher keeps the file's loadout only when its
 * stamp is newer than its own settings change, and the mod keeps its in-memory loadout when the
 * file carries an older stamp than the one it holds.
 */
public final class LocalFileSource {
    public static final long POLL_MS = 1000;
    /** The file is a few KiB; a larger one is refused unread (the launcher's reader has the same cap). */
    public static final long MAX_BYTES = 4L * 1024 * 1024;
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    /** What identifies one version of the file on disk: modification time and size. */
    record Stamp(long mtime, long size) {
        static final Stamp NONE = new Stamp(-1, -1);
    }

    private final Path file;
    private final LongSupplier clock;
    private final Executor reader;
    private final AtomicBoolean reading = new AtomicBoolean();
    private long lastPoll = Long.MIN_VALUE;
    private volatile Stamp lastSeen = Stamp.NONE;
    private volatile Loadout own = Loadout.EMPTY;
    private volatile long loadoutSetAt;
    private volatile Map<UUID, Loadout> friends = Map.of();
    private volatile Map<String, Map<String, String>> options = Map.of();

    /** Reads the file on the calling thread (tests and tools). */
    public LocalFileSource(Path file, LongSupplier clock) {
        this(file, clock, Runnable::run);
    }

    /** Reads and parses the file on {@code reader}, so that a slow or large file never holds the game's tick. */
    public LocalFileSource(Path file, LongSupplier clock, Executor reader) {
        this.file = file;
        this.clock = clock;
        this.reader = reader;
    }

    /** A reader of one daemon thread, "ostrel-cosmetics-file", for the game's own source. */
    public static Executor backgroundReader() {
        return Executors.newSingleThreadExecutor(r -> {
            Thread t = new Thread(r, "ostrel-cosmetics-file");
            t.setDaemon(true);
            return t;
        });
    }

    public Path file() {
        return file;
    }

    /**
     * Checks the file at most once a second and reloads when its time or size changed. The read
     * runs on the reader; while one is under way no other starts, and the stamp it read is
     * remembered only when it is done, so a change during the read is picked up by a later poll.
     */
    public void tick() {
        long now = clock.getAsLong();
        if (lastPoll != Long.MIN_VALUE && now - lastPoll < POLL_MS) {
            return;
        }
        lastPoll = now;
        if (reading.get()) {
            return;
        }
        Stamp s = stamp();
        if (s.equals(lastSeen) || !reading.compareAndSet(false, true)) {
            return;
        }
        try {
            reader.execute(() -> {
                try {
                    reload(s);
                } finally {
                    reading.set(false);
                }
            });
        } catch (RuntimeException e) {
            reading.set(false);
            LOG.warnOnce("cosmetics-file-reader", "cosmetics.json not read: {}", e.toString());
        }
    }

    /** Whether a read of the file is under way on the reader. */
    public boolean reading() {
        return reading.get();
    }

    private Stamp stamp() {
        try {
            BasicFileAttributes a = Files.readAttributes(file, BasicFileAttributes.class);
            return new Stamp(a.lastModifiedTime().toMillis(), a.size());
        } catch (IOException e) {
            return Stamp.NONE;
        }
    }

    private void reload(Stamp seen) {
        if (seen == Stamp.NONE) {
            synchronized (this) {
                own = Loadout.EMPTY;
                loadoutSetAt = 0;
                friends = Map.of();
                options = Map.of();
                lastSeen = seen;
            }
            return;
        }
        try {
            if (seen.size() > MAX_BYTES) {
                throw new IOException("file of " + seen.size() + " bytes exceeds " + MAX_BYTES);
            }
            byte[] bytes;
            try (var in = Files.newInputStream(file)) {
                bytes = in.readNBytes((int) MAX_BYTES + 1);
            }
            if (bytes.length > MAX_BYTES) {
                throw new IOException("file grew beyond " + MAX_BYTES + " bytes");
            }
            String text = new String(bytes, StandardCharsets.UTF_8);
            JsonNesting.check(text);
            JsonElement root = JsonParser.parseString(text);
            if (!root.isJsonObject()) {
                throw new IllegalStateException("not a JSON object");
            }
            JsonObject o = root.getAsJsonObject();
            long stamp = 0;
            if (o.get("loadoutSetAt") instanceof JsonPrimitive p && p.isNumber()) {
                stamp = p.getAsLong();
            }
            Loadout loadout = Loadout.fromJson(o.get("loadout"), "cosmetics.json");
            Map<String, Map<String, String>> opts = new LinkedHashMap<>();
            if (o.get("options") instanceof JsonObject oo) {
                for (Map.Entry<String, JsonElement> e : oo.entrySet()) {
                    if (e.getValue() instanceof JsonObject inner) {
                        Map<String, String> m = new LinkedHashMap<>();
                        inner.entrySet().forEach(x -> {
                            if (x.getValue() instanceof JsonPrimitive p) {
                                m.put(x.getKey(), p.getAsString());
                            }
                        });
                        opts.put(e.getKey(), Collections.unmodifiableMap(m));
                    }
                }
            }
            Map<UUID, Loadout> fr = new LinkedHashMap<>();
            if (o.get("friends") instanceof JsonObject fo) {
                for (Map.Entry<String, JsonElement> e : fo.entrySet()) {
                    UUID id = CosmeticIds.playerId(e.getKey());
                    if (id == null) {
                        LOG.warn("cosmetics.json: ignoring bad friend uuid '{}'", e.getKey());
                        continue;
                    }
                    fr.put(id, Loadout.fromJson(e.getValue(), "cosmetics.json friends"));
                }
            }
            synchronized (this) {
                // the newer loadout wins; an older stamp in the file leaves the held loadout alone
                if (stamp >= loadoutSetAt) {
                    own = loadout;
                    loadoutSetAt = stamp;
                }
                friends = Collections.unmodifiableMap(fr);
                options = Collections.unmodifiableMap(opts);
                lastSeen = seen;
            }
            LOG.info("cosmetics.json reloaded (own {} slots, {} friends)", own.isEmpty() ? "0" : "some", fr.size());
        } catch (IOException | RuntimeException e) {
            lastSeen = seen;
            LOG.warn("cosmetics.json unreadable — keeping previous loadout: {}", e.toString());
        }
    }

    public Loadout own() {
        return own;
    }

    public long loadoutSetAt() {
        return loadoutSetAt;
    }

    /** The own loadout for the local player's id, else that friend's entry (empty when none). */
    public Loadout loadoutFor(UUID player, UUID local) {
        if (player == null) {
            return Loadout.EMPTY;
        }
        if (player.equals(local)) {
            return own;
        }
        Loadout l = friends.get(player);
        return l == null ? Loadout.EMPTY : l;
    }

    public Map<UUID, Loadout> friends() {
        return friends;
    }

    public Optional<String> option(String pieceId, String option) {
        Map<String, String> m = options.get(pieceId);
        return m == null ? Optional.empty() : Optional.ofNullable(m.get(option));
    }

    public Map<String, Map<String, String>> options() {
        return options;
    }

    public synchronized void setOwn(Loadout loadout) {
        own = loadout == null ? Loadout.EMPTY : loadout;
        loadoutSetAt = Math.max(clock.getAsLong(), loadoutSetAt + 1);
        write();
    }

    public synchronized void setOption(String pieceId, String option, String text) {
        Map<String, Map<String, String>> copy = new LinkedHashMap<>();
        options.forEach((k, v) -> copy.put(k, new LinkedHashMap<>(v)));
        copy.computeIfAbsent(pieceId, k -> new LinkedHashMap<>()).put(option, text);
        Map<String, Map<String, String>> frozen = new LinkedHashMap<>();
        copy.forEach((k, v) -> frozen.put(k, Collections.unmodifiableMap(v)));
        options = Collections.unmodifiableMap(frozen);
        write();
    }

    /** The file's text as the mod writes it: compact, "schema" first. */
    String render() {
        JsonObject o = new JsonObject();
        o.addProperty("schema", 1);
        o.addProperty("loadoutSetAt", loadoutSetAt);
        o.add("loadout", own.toJson());
        JsonObject opts = new JsonObject();
        options.forEach((piece, m) -> {
            JsonObject inner = new JsonObject();
            m.forEach(inner::addProperty);
            opts.add(piece, inner);
        });
        o.add("options", opts);
        JsonObject fr = new JsonObject();
        friends.forEach((id, l) -> fr.add(id.toString(), l.toJson()));
        o.add("friends", fr);
        return o.toString();
    }

    private void write() {
        try {
            AtomicFiles.write(file, render());
            lastSeen = stamp();
        } catch (IOException | RuntimeException e) {
            LOG.warn("cosmetics.json write failed: {}", e.toString());
        }
    }

}
