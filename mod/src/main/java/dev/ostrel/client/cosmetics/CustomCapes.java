package dev.ostrel.client.cosmetics;

import dev.ostrel.client.OstrelLog;
import dev.ostrel.client.cosmetics.data.PngHeader;
import dev.ostrel.client.net.CappedHttp;
import dev.ostrel.client.platform.Platform;
import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.time.Duration;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.UUID;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.zip.CRC32;
import javax.imageio.ImageIO;

/** Custom capes of product users: fetched from the service, checked, and registered as textures. */
public final class CustomCapes {
    private CustomCapes() {}

    public static final int MAX_BYTES = 262_144;
    public static final int MAX_WIDTH = 512;
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    record Loaded(long version, String texture, long crc) {}

    private static final Map<UUID, Long> WORN = new ConcurrentHashMap<>();
    private static final Map<UUID, Loaded> LOADED = new ConcurrentHashMap<>();
    private static final Set<UUID> IN_FLIGHT = ConcurrentHashMap.newKeySet();
    private static volatile String base;
    private static volatile ExecutorService worker;
    private static final CappedHttp HTTP = new CappedHttp(Duration.ofSeconds(8));

    public static void init(String baseUrl) {
        base = baseUrl;
        worker = Executors.newSingleThreadExecutor(r -> {
            Thread t = new Thread(r, "ostrel-capes");
            t.setDaemon(true);
            return t;
        });
    }

    public static boolean isWearing(UUID player) {
        return WORN.containsKey(player);
    }

    public static Optional<String> textureFor(UUID player) {
        Long v = player == null ? null : WORN.get(player);
        if (v == null) {
            return Optional.empty();
        }
        Loaded l = LOADED.get(player);
        if (l != null && l.version() == v) {
            return Optional.of(l.texture());
        }
        ExecutorService w = worker;
        if (w != null && IN_FLIGHT.add(player)) {
            w.execute(() -> fetch(player, v));
        }
        return l == null ? Optional.empty() : Optional.of(l.texture());
    }

    public static void sync(Map<UUID, Long> versions, Set<UUID> listed) {
        for (UUID id : listed) {
            Long v = versions.get(id);
            if (v == null) {
                WORN.remove(id);
            } else {
                WORN.put(id, v);
            }
        }
        versions.forEach(WORN::putIfAbsent);
    }

    public static void clear() {
        WORN.clear();
        LOADED.keySet().forEach(id -> Platform.get().textures().release(texture(id)));
        LOADED.clear();
    }

    static String texture(UUID id) {
        return "brunde:capes/" + id;
    }

    private static void fetch(UUID player, long version) {
        try {
            String b = base;
            if (b == null || version < 0) {
                return;
            }
            CappedHttp.Response r = HTTP.send("GET", b + "/v1/cape/" + player, Map.of(), null, Duration.ofSeconds(15),
                    MAX_BYTES, 8192, "cape exceeds " + MAX_BYTES + " bytes");
            if (r.status() != 200) {
                return;
            }
            CRC32 crc = new CRC32();
            crc.update(r.body());
            Loaded old = LOADED.get(player);
            if (old != null && old.crc() == crc.getValue()) {
                LOADED.put(player, new Loaded(version, old.texture(), old.crc()));
                return;
            }
            BufferedImage img = decodeCape(r.body());
            int[] px = img.getRGB(0, 0, img.getWidth(), img.getHeight(), null, 0, img.getWidth());
            Platform.get().textures().register(texture(player), img.getWidth(), img.getHeight(), px);
            LOADED.put(player, new Loaded(version, texture(player), crc.getValue()));
        } catch (Exception e) {
            LOG.debug("Ostrel cape fetch failed for {}: {}", player, e.toString());
        } finally {
            IN_FLIGHT.remove(player);
        }
    }

    /** The header is checked before decoding; the image must be twice as wide as high, 64 to 512 wide. */
    public static BufferedImage decodeCape(byte[] bytes) throws IOException {
        PngHeader.require(bytes, MAX_WIDTH, MAX_WIDTH / 2, "cape");
        BufferedImage img = ImageIO.read(new ByteArrayInputStream(bytes));
        if (img == null || img.getWidth() != img.getHeight() * 2 || img.getWidth() > MAX_WIDTH || img.getWidth() < 64) {
            throw new IOException("not a cape-shaped texture: " + (img == null ? "?" : img.getWidth() + "x" + img.getHeight()));
        }
        return img;
    }
}
