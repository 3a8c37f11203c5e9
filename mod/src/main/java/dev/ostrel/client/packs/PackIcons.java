package dev.ostrel.client.packs;

import dev.ostrel.client.base.OstrelLog;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.time.Duration;
import java.util.Iterator;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.Executor;
import javax.imageio.ImageIO;
import javax.imageio.ImageReader;
import javax.imageio.spi.IIORegistry;
import javax.imageio.spi.ImageReaderSpi;
import javax.imageio.stream.ImageInputStream;

/** Small pack icons, loaded once per key in the background and kept shrunk for the rest of the game. */
public final class PackIcons {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    public static final int MAX_BYTES = PackHttp.MAX_BODY;
    public static final long MAX_PIXELS = 16_777_216L;
    private static volatile boolean webpTried;

    /** Reads the root "pack.png" of an installed pack; empty when the pack or the file is missing. */
    public interface PackFiles {
        Optional<byte[]> packPng(String packId) throws IOException;
    }

    private final Map<String, BufferedImage> ready = new ConcurrentHashMap<>();
    private final Set<String> requested = ConcurrentHashMap.newKeySet();
    private final PackHttp http;
    private final PackFiles packs;
    private final Executor loader;
    private final Executor client;

    public PackIcons(PackHttp http, PackFiles packs, Executor loader, Executor client) {
        this.http = http;
        this.packs = packs;
        this.loader = loader;
        this.client = client;
        registerWebp();
    }

    /** Registers the WebP reader from the bundled image library once. */
    static void registerWebp() {
        if (webpTried) {
            return;
        }
        webpTried = true;
        try {
            Class<?> spi = Class.forName("com.twelvemonkeys.imageio.plugins.webp.WebPImageReaderSpi");
            IIORegistry.getDefaultInstance().registerServiceProvider(
                    (ImageReaderSpi) spi.getDeclaredConstructor().newInstance(), ImageReaderSpi.class);
        } catch (ReflectiveOperationException | LinkageError | RuntimeException e) {
            LOG.warn("Ostrel packs: webp reader unavailable ({}) — webp icons fall back to monograms", e.toString());
        }
    }

    public Optional<BufferedImage> installed(String packId, Runnable onReady) {
        String key = "pack:" + packId;
        return lookup(key, onReady, () -> packs.packPng(packId).orElseThrow(() -> new IOException("no pack.png")));
    }

    public Optional<BufferedImage> remote(String url, Runnable onReady) {
        if (url == null || url.isEmpty() || !PackHttp.onCdn(url)) {
            return Optional.empty();
        }
        return lookup("url:" + url, onReady, () -> fetch(url));
    }

    private interface Source {
        byte[] bytes() throws IOException;
    }

    private Optional<BufferedImage> lookup(String key, Runnable onReady, Source source) {
        BufferedImage img = ready.get(key);
        if (img != null) {
            return Optional.of(img);
        }
        if (requested.add(key)) {
            loader.execute(() -> {
                try {
                    ready.put(key, shrink(decode(source.bytes())));
                    if (onReady != null) {
                        client.execute(onReady);
                    }
                } catch (IOException | RuntimeException e) {
                    LOG.debug("Ostrel packs: icon {} failed: {}", key, e.getMessage());
                }
            });
        }
        return Optional.empty();
    }

    private byte[] fetch(String url) throws IOException {
        try (PackHttp.Response r = http.open(url, Duration.ofSeconds(15), PackHttp::onCdn, "refusing off-CDN icon: ")) {
            if (r.status() != 200) {
                throw new IOException(url + " -> " + r.status());
            }
            return PackHttp.readCapped(r.body(), MAX_BYTES, "icon exceeds " + MAX_BYTES + " bytes");
        }
    }

    /** Decodes the first image; the size comes from the reader's header and is checked before any decoding. */
    public static BufferedImage decode(byte[] data) throws IOException {
        try (ImageInputStream in = ImageIO.createImageInputStream(new ByteArrayInputStream(data))) {
            Iterator<ImageReader> readers = ImageIO.getImageReaders(in);
            if (!readers.hasNext()) {
                throw new IOException("no image reader");
            }
            ImageReader reader = readers.next();
            try {
                reader.setInput(in, true, true);
                int w = reader.getWidth(0);
                int h = reader.getHeight(0);
                if (w <= 0 || h <= 0 || (long) w * h > MAX_PIXELS) {
                    throw new IOException("icon too large: " + w + "x" + h);
                }
                BufferedImage img = reader.read(0);
                if (img == null) {
                    throw new IOException("unreadable icon");
                }
                return img;
            } finally {
                reader.dispose();
            }
        }
    }

    /** At most 128 px on the larger side unchanged; larger images scaled so that side is 96 px. */
    public static BufferedImage shrink(BufferedImage img) {
        int w = img.getWidth();
        int h = img.getHeight();
        int big = Math.max(w, h);
        if (big <= 128) {
            return img;
        }
        double f = 96.0 / big;
        int nw = Math.max(1, (int) Math.round(w * f));
        int nh = Math.max(1, (int) Math.round(h * f));
        BufferedImage out = new BufferedImage(nw, nh, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = out.createGraphics();
        g.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_BILINEAR);
        g.drawImage(img, 0, 0, nw, nh, null);
        g.dispose();
        return out;
    }
}
