package dev.ostrel.client.cosmetics;

import dev.ostrel.client.cosmetics.data.PngHeader;
import dev.ostrel.client.net.CappedHttp;
import dev.ostrel.client.platform.GamePlatform;
import dev.ostrel.client.platform.LevelView;
import dev.ostrel.client.platform.Platform;
import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.time.Duration;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.UUID;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import javax.imageio.ImageIO;

/** Custom capes of product users: fetched from the service, checked, and registered as textures. */
public final class CustomCapes {
    private CustomCapes() {}

    public static final int MAX_BYTES = 262_144;
    public static final int MAX_WIDTH = 512;

    private static volatile CapeStore store;
    private static volatile Set<UUID> listed = Set.of();
    private static final java.util.concurrent.ConcurrentLinkedQueue<Runnable> CLIENT_THREAD =
            new java.util.concurrent.ConcurrentLinkedQueue<>();
    private static final CappedHttp HTTP = new CappedHttp(Duration.ofSeconds(8));

    /** Opens the disk cache under config/ostrel/cache/capes, prunes it and starts the end-of-tick work. */
    public static void init(String baseUrl) {
        ExecutorService worker = Executors.newSingleThreadExecutor(r -> {
            Thread t = new Thread(r, "ostrel-capes");
            t.setDaemon(true);
            return t;
        });
        GamePlatform p = Platform.get();
        CapeDiskCache disk = new CapeDiskCache(p.loader().configDir().resolve("ostrel").resolve("cache").resolve("capes"),
                MAX_BYTES);
        CapeStore s = new CapeStore(baseUrl, () -> ownId(p), disk, url -> HTTP.send("GET", url, Map.of(), null,
                Duration.ofSeconds(15), MAX_BYTES, 8192, "cape exceeds " + MAX_BYTES + " bytes"), p.textures(), worker,
                CLIENT_THREAD::add, () -> p.clock().currentTimeMillis());
        store = s;
        s.start();
        p.events().onEndTick(() -> {
            for (Runnable r; (r = CLIENT_THREAD.poll()) != null; ) {
                r.run();
            }
            LevelView world = p.world();
            s.tick(world.hasLevel(), world.players().stream().map(LevelView.PlayerView::id).toList(), listed);
        });
    }

    /** The session's profile id, else the local player's; none before either is known. */
    private static UUID ownId(GamePlatform p) {
        UUID session = p.state().sessionProfileId();
        return session != null ? session : p.world().localPlayer().map(LevelView.PlayerView::id).orElse(null);
    }

    public static boolean isWearing(UUID player) {
        CapeStore s = store;
        return s != null && s.isWearing(player);
    }

    public static Optional<String> textureFor(UUID player) {
        CapeStore s = store;
        return s == null ? Optional.empty() : s.textureFor(player);
    }

    public static void sync(Map<UUID, Long> versions, Set<UUID> users) {
        listed = Set.copyOf(users);
        CapeStore s = store;
        if (s != null) {
            s.sync(versions, users);
        }
    }

    public static void clear() {
        listed = Set.of();
        CapeStore s = store;
        if (s != null) {
            s.clear();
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
