package dev.ostrel.client.cosmetics;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.net.CappedHttp;
import dev.ostrel.client.platform.TextureRegistry;
import java.awt.image.BufferedImage;
import java.util.Arrays;
import java.util.Collection;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.UUID;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.Executor;
import java.util.function.LongSupplier;
import java.util.function.Supplier;
import java.util.zip.CRC32;

/**
 * The capes of product users in one game session: which players wear one (from the presence answers),
 * the textures loaded for them, the disk copies and the downloads. The own cached cape shows before the
 * service answered (the offline rule, version −1). Fetching and disk work run on the worker; texture
 * registration and the in-flight marks on the client thread.
 */
public final class CapeStore {
    public static final long OFFLINE = -1;
    public static final int SWEEP_TICKS = 100;
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    /** GET of a cape image, read up to the cape limit. */
    public interface Download {
        CappedHttp.Response get(String url) throws Exception;
    }

    record Loaded(long version, String texture, long crc) {}

    private final String base;
    private final Supplier<UUID> ownId;
    private final CapeDiskCache disk;
    private final Download download;
    private final TextureRegistry textures;
    private final Executor worker;
    private final Executor clientThread;
    private final LongSupplier clock;
    private final Map<UUID, Long> worn = new ConcurrentHashMap<>();
    private final Map<UUID, Loaded> loaded = new ConcurrentHashMap<>();
    private final Map<UUID, Long> verified = new ConcurrentHashMap<>();
    private final Set<UUID> inFlight = ConcurrentHashMap.newKeySet();
    private volatile boolean ownOnDisk;
    private volatile boolean answered;
    private int sweepCounter;

    public CapeStore(String base, Supplier<UUID> own, CapeDiskCache disk, Download download, TextureRegistry textures,
            Executor worker, Executor clientThread, LongSupplier clock) {
        this.base = base == null || base.isEmpty() ? null : base;
        this.ownId = own;
        this.disk = disk;
        this.download = download;
        this.textures = textures;
        this.worker = worker;
        this.clientThread = clientThread;
        this.clock = clock;
    }

    /** Prunes the disk cache, keeping the own cape, then notes whether the own cape is on disk. */
    public void start() {
        worker.execute(() -> {
            UUID own = ownId.get();
            int n = disk.prune(own == null ? Set.of() : Set.of(own), clock.getAsLong());
            if (n > 0) {
                LOG.debug("Ostrel capes: {} unused cached cape(s) pruned", n);
            }
            ownOnDisk = own != null && disk.has(own);
        });
    }

    private boolean offlineRule(UUID player) {
        return player.equals(ownId.get()) && !answered && ownOnDisk;
    }

    public boolean isWearing(UUID player) {
        return player != null && (worn.containsKey(player) || offlineRule(player));
    }

    public Optional<String> textureFor(UUID player) {
        if (player == null) {
            return Optional.empty();
        }
        Long v = worn.get(player);
        if (v == null) {
            if (!offlineRule(player)) {
                return Optional.empty();
            }
            v = OFFLINE;
        }
        Loaded l = loaded.get(player);
        if (l != null && l.version() == v) {
            return Optional.of(l.texture());
        }
        if (inFlight.add(player)) {
            long version = v;
            boolean first = l == null;
            worker.execute(() -> fetch(player, version, first));
        }
        return l == null ? Optional.empty() : Optional.of(l.texture());
    }

    static String texture(UUID id) {
        return "brunde:capes/" + id;
    }

    private static long crc(byte[] b) {
        CRC32 c = new CRC32();
        c.update(b);
        return c.getValue();
    }

    private void fetch(UUID player, long version, boolean first) {
        try {
            Optional<byte[]> copy = disk.read(player, clock.getAsLong());
            Long shown = null;
            if (first && copy.isPresent()) {
                try {
                    register(player, version, copy.get());
                    shown = crc(copy.get());
                } catch (Exception bad) {
                    disk.delete(player);
                    copy = Optional.empty();
                }
            }
            if (version < 0 || base == null) {
                return;
            }
            if (shown != null && Long.valueOf(version).equals(verified.get(player))) {
                return;
            }
            CappedHttp.Response r = download.get(base + "/v1/cape/" + player);
            if (r.status() != 200 || r.body() == null) {
                return;
            }
            byte[] body = r.body();
            verified.put(player, version);
            if (copy.isEmpty() || !Arrays.equals(copy.get(), body)) {
                try {
                    disk.write(player, body);
                } catch (Exception e) {
                    LOG.debug("Ostrel cape cache write failed for {}: {}", player, e.toString());
                }
            }
            long c = crc(body);
            if (shown != null && shown == c) {
                return;
            }
            Loaded old = loaded.get(player);
            if (old != null && old.crc() == c) {
                loaded.put(player, new Loaded(version, old.texture(), c));
                return;
            }
            register(player, version, body);
        } catch (Exception e) {
            LOG.debug("Ostrel cape fetch failed for {}: {}", player, e.toString());
        } finally {
            clientThread.execute(() -> inFlight.remove(player));
        }
    }

    private void register(UUID player, long version, byte[] bytes) throws Exception {
        BufferedImage img = CustomCapes.decodeCape(bytes);
        int w = img.getWidth(), h = img.getHeight();
        int[] px = img.getRGB(0, 0, w, h, null, 0, w);
        long c = crc(bytes);
        clientThread.execute(() -> {
            textures.register(texture(player), w, h, px);
            loaded.put(player, new Loaded(version, texture(player), c));
        });
    }

    /** One presence answer: versions of the capes worn and the product users in the server's player list. */
    public void sync(Map<UUID, Long> versions, Collection<UUID> listed) {
        for (UUID id : listed) {
            Long v = versions.get(id);
            if (v == null) {
                boolean existed = worn.remove(id) != null;
                if (existed || offlineRule(id)) {
                    worker.execute(() -> disk.delete(id));
                    if (id.equals(ownId.get())) {
                        ownOnDisk = false;
                    }
                }
            } else {
                worn.put(id, v);
            }
        }
        versions.forEach(worn::putIfAbsent);
        answered = true;
    }

    /** The connection ended: every other player's cape is forgotten and its texture released. */
    public void clear() {
        UUID own = ownId.get();
        worn.keySet().removeIf(id -> !id.equals(own));
        for (UUID id : Set.copyOf(loaded.keySet())) {
            if (!id.equals(own)) {
                loaded.remove(id);
                textures.release(texture(id));
            }
        }
    }

    /**
     * The end of a client tick; every 100th, while a connection exists and a texture is loaded, releases the
     * textures of players who no longer wear a cape or are neither in the level nor in the player list.
     */
    public void tick(boolean connected, Collection<UUID> inLevel, Collection<UUID> listed) {
        if (++sweepCounter < SWEEP_TICKS) {
            return;
        }
        sweepCounter = 0;
        if (!connected || loaded.isEmpty()) {
            return;
        }
        UUID own = ownId.get();
        for (UUID id : Set.copyOf(loaded.keySet())) {
            boolean keep = id.equals(own) ? isWearing(own)
                    : worn.containsKey(id) && (inLevel.contains(id) || listed.contains(id));
            if (!keep) {
                loaded.remove(id);
                textures.release(texture(id));
            }
        }
    }

    public boolean ownOnDisk() {
        return ownOnDisk;
    }

    public boolean loaded(UUID player) {
        return loaded.containsKey(player);
    }
}
