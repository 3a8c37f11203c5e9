package dev.ostrel.client.packs;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.testing.FakePackSite;
import dev.ostrel.testing.FakePackSite.Answer;
import dev.ostrel.testing.TestPlatform;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.HexFormat;
import java.util.List;
import java.util.Optional;
import java.util.concurrent.Executor;
import java.util.zip.CRC32;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

class PackIconsTest {
    /** A 4×2 lossless WebP of one colour (#3366cc). */
    private static final String WEBP = "524946461e000000574542505650384c110000002f034000000750b3ce94b9ff8188e87f0000";

    private FakePackSite site;
    private TestPlatform platform;
    private final Deque<Runnable> loads = new ArrayDeque<>();
    private final Executor loader = loads::add;
    private final List<String> packReads = new ArrayList<>();
    private PackIcons icons;

    @BeforeEach
    void setUp() throws Exception {
        platform = TestPlatform.install();
        site = new FakePackSite();
        icons = new PackIcons(new PackHttp(site.transport(), "1"), id -> {
            packReads.add(id);
            return id.equals("file/big.zip") ? Optional.of(png(512, 256)) : Optional.empty();
        }, loader, Runnable::run);
    }

    @AfterEach
    void tearDown() {
        site.close();
        platform.close();
    }

    private static byte[] png(int w, int h) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ImageIO.write(new BufferedImage(w, h, BufferedImage.TYPE_INT_ARGB), "png", out);
        return out.toByteArray();
    }

    /** Only a PNG signature and header chunk: the size is known, there is nothing to decode. */
    private static byte[] pngHeader(int w, int h) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        DataOutputStream d = new DataOutputStream(out);
        d.write(new byte[] {(byte) 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
        ByteArrayOutputStream chunk = new ByteArrayOutputStream();
        DataOutputStream c = new DataOutputStream(chunk);
        c.writeBytes("IHDR");
        c.writeInt(w);
        c.writeInt(h);
        c.write(new byte[] {8, 6, 0, 0, 0});
        d.writeInt(13);
        d.write(chunk.toByteArray());
        CRC32 crc = new CRC32();
        crc.update(chunk.toByteArray());
        d.writeInt((int) crc.getValue());
        return out.toByteArray();
    }

    private void runLoads() {
        while (!loads.isEmpty()) {
            loads.poll().run();
        }
    }

    @Test
    void twoRequestsForOneIconStartOneLoad() throws Exception {
        String url = "https://cdn.modrinth.com/data/p/icon.png";
        site.on("cdn.modrinth.com /data/p/icon.png", Answer.bytes(png(64, 64)));
        int[] repaints = {0};
        assertTrue(icons.remote(url, () -> repaints[0]++).isEmpty());
        assertTrue(icons.remote(url, () -> repaints[0]++).isEmpty());
        assertEquals(1, loads.size());
        runLoads();
        assertEquals(1, repaints[0]);
        assertEquals(64, icons.remote(url, null).orElseThrow().getWidth());
        assertEquals(List.of("cdn.modrinth.com /data/p/icon.png"), site.requests);

        assertTrue(icons.remote("https://evil.example.net/icon.png", null).isEmpty());
        assertTrue(icons.remote("http://cdn.modrinth.com/icon.png", null).isEmpty());
        assertTrue(icons.remote("", null).isEmpty());
        assertEquals(0, loads.size(), "icons off the CDN are never fetched");
    }

    @Test
    void sizesAreCheckedBeforeDecodingAndLargeIconsShrink() throws Exception {
        IOException e = assertThrows(IOException.class, () -> PackIcons.decode(pngHeader(20_000, 20_000)));
        assertEquals("icon too large: 20000x20000", e.getMessage());
        assertThrows(IOException.class, () -> PackIcons.decode(pngHeader(4096, 4096)),
                "within the limit the header alone is not an image");

        assertTrue(icons.installed("file/big.zip", null).isEmpty());
        assertTrue(icons.installed("file/none.zip", null).isEmpty());
        runLoads();
        BufferedImage big = icons.installed("file/big.zip", null).orElseThrow();
        assertEquals(96, big.getWidth());
        assertEquals(48, big.getHeight());
        assertTrue(icons.installed("file/none.zip", null).isEmpty());
        runLoads();
        assertEquals(List.of("file/big.zip", "file/none.zip"), packReads, "a missing pack.png is not retried");
        assertEquals(128, PackIcons.shrink(new BufferedImage(128, 20, BufferedImage.TYPE_INT_ARGB)).getWidth());
    }

    @Test
    void webpIconsDecode() throws Exception {
        BufferedImage img = PackIcons.decode(HexFormat.of().parseHex(WEBP));
        assertEquals(4, img.getWidth());
        assertEquals(2, img.getHeight());
        assertEquals(0x3366cc, img.getRGB(1, 1) & 0xffffff);
    }
}
