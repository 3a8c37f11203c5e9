package dev.ostrel.client.devtools;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.SplittableRandom;
import java.util.Set;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class DevToolsTest {
    private static Map<String, String> props(String... kv) {
        Map<String, String> m = new HashMap<>();
        for (int i = 0; i < kv.length; i += 2) {
            m.put(kv[i], kv[i + 1]);
        }
        return m;
    }

    @Test
    void toolsStayDormantWithoutTheirProperties() {
        assertNull(DevToolSettings.export(props()::get));
        assertNull(DevToolSettings.export(props("ostrel.export", "  ")::get));
        assertNull(DevToolSettings.booth(props("ostrel.export", "/tmp/x")::get));
        ModelExport.init();
        PhotoBooth.init();
        assertFalse(ModelExport.armed(), "the test JVM sets no ostrel.export");
        assertEquals(ModelExport.Stage.OFF, ModelExport.stage());
        assertFalse(PhotoBooth.armed());
        assertEquals(PhotoBooth.Stage.OFF, PhotoBooth.stage());
    }

    @ParameterizedTest(name = "frames {0}")
    @CsvSource(delimiterString = " => ", textBlock = """
            '' => 120
            60 => 60
            1 => 2
            ' 30 ' => 30
            -5 => 120
            ten => 120
            99999999999 => 120
            """)
    void exportFrames(String frames, int expected) {
        DevToolSettings.Export e = DevToolSettings.export(props("ostrel.export", "/out", "ostrel.export.frames", frames)::get);
        assertEquals(expected, e.frames());
        assertEquals(Path.of("/out"), e.out());
    }

    @Test
    void boothPropertiesParse() {
        DevToolSettings.Booth plain = DevToolSettings.booth(props("ostrel.photobooth", "/shots")::get);
        assertEquals(Set.of(), plain.only());
        assertFalse(plain.loops());
        assertEquals(DevToolSettings.NIGHT_COSMETICS, List.copyOf(plain.night()));
        assertNull(plain.emotes());
        assertEquals("<all>", DevToolSettings.filterText(plain.only()));
        for (String yes : List.of("1", "true", "YES", " yes ")) {
            assertTrue(DevToolSettings.booth(props("ostrel.photobooth", "/s", "ostrel.photobooth.loop", yes)::get)
                    .loops(), yes);
        }
        assertFalse(DevToolSettings.booth(props("ostrel.photobooth", "/s", "ostrel.photobooth.loop", "on")::get)
                .loops());
        DevToolSettings.Booth full = DevToolSettings.booth(props("ostrel.photobooth", "/s", "ostrel.photobooth.only",
                " fox_tail, ,beat_box ", "ostrel.photobooth.night", "fox_tail", "ostrel.photobooth.emotes", "/em")::get);
        assertEquals(List.of("fox_tail", "beat_box"), List.copyOf(full.only()));
        assertEquals("fox_tail,beat_box", DevToolSettings.filterText(full.only()));
        assertEquals(Set.of("fox_tail"), full.night(), "the night list replaces the built-in set");
        assertEquals(Path.of("/em"), full.emotes());
    }

    /** A noisy plate and the same picture with a subject: differing pixels exactly where the subject is. */
    private static BufferedImage[] shots(int w, int h, int sx, int sy, int sw, int sh, long seed) {
        SplittableRandom r = new SplittableRandom(seed);
        BufferedImage plate = new BufferedImage(w, h, BufferedImage.TYPE_INT_RGB);
        BufferedImage hero = new BufferedImage(w, h, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                int base = 30 + r.nextInt(40);
                int rgb = base << 16 | base << 8 | base;
                plate.setRGB(x, y, rgb);
                // Sensor noise of up to 5 per channel must not count as a difference.
                int n = r.nextInt(6);
                int noisy = (base + n) << 16 | (base + n) << 8 | Math.max(0, base - n);
                boolean inside = x >= sx && x < sx + sw && y >= sy && y < sy + sh;
                hero.setRGB(x, y, inside ? 0xE03020 : noisy);
            }
        }
        return new BufferedImage[] {hero, plate};
    }

    @Test
    void maskEqualsTheDifferingPixels() {
        BufferedImage[] s = shots(80, 60, 20, 10, 15, 30, 4);
        float[] alpha = PhotoMatte.mask(s[0], s[1]);
        for (int y = 0; y < 60; y++) {
            for (int x = 0; x < 80; x++) {
                boolean inside = x >= 20 && x < 35 && y >= 10 && y < 40;
                assertEquals(inside ? 1f : 0f, alpha[y * 80 + x], "pixel " + x + "," + y);
            }
        }
        // The ramp: a difference of 5 is noise, 6 is 1/17, 22 and more is opaque.
        BufferedImage a = new BufferedImage(3, 1, BufferedImage.TYPE_INT_RGB);
        BufferedImage b = new BufferedImage(3, 1, BufferedImage.TYPE_INT_RGB);
        a.setRGB(0, 0, 0x000005);
        a.setRGB(1, 0, 0x060000);
        a.setRGB(2, 0, 0x001600);
        float[] ramp = PhotoMatte.mask(a, b);
        assertEquals(0, ramp[0]);
        assertEquals(1 / 17f, ramp[1], 1e-6);
        assertEquals(1, ramp[2]);
    }

    @Test
    void composeCropsAroundTheSubjectOntoTheStudioBackground(@TempDir Path dir) throws IOException {
        BufferedImage[] s = shots(400, 300, 180, 60, 40, 180, 9);
        Path hero = dir.resolve("x-a.png");
        Path plate = dir.resolve("x-b.png");
        ImageIO.write(s[0], "png", hero.toFile());
        ImageIO.write(s[1], "png", plate.toFile());
        Path card = dir.resolve("cards/x.png");
        PhotoMatte.Result r = PhotoMatte.compose(hero, plate, card, 90, 120);
        // 3:4 window of a 400 x 300 image: 225 x 300, centred on the subject (x 180..219, centre 200).
        assertEquals(225, r.cropWidth());
        assertEquals(300, r.cropHeight());
        assertEquals(88, r.cropX());
        assertFalse(r.clamped());
        BufferedImage out = ImageIO.read(card.toFile());
        assertEquals(90, out.getWidth());
        assertEquals(120, out.getHeight());
        int subject = out.getRGB(45, 60) & 0xFFFFFF;
        assertEquals(0xE03020, subject, "the subject keeps its colour");
        int corner = out.getRGB(0, 0) & 0xFFFFFF;
        assertEquals(0x121212, corner, "far from the centre the background is (18, 18, 18)");
        assertTrue(r.summary().startsWith("src 400x300 crop 225x300@88,0 -> 90x120, subject "), r.summary());
        assertTrue(r.summary().contains("NEEDS"), "top and bottom margins of 24 output pixels are too tight: "
                + r.summary());
        assertTrue(r.rescale() > 1);
        assertEquals(List.of(), listTemps(card.getParent()), "no temporary file is left behind");

        PhotoMatte.Result forced = PhotoMatte.compose(hero, plate, card, 90, 120, 0);
        assertTrue(forced.clamped());
        assertEquals(0, forced.cropX());
        assertTrue(forced.summary().contains(" (CLAMPED)"));

        BufferedImage small = new BufferedImage(10, 10, BufferedImage.TYPE_INT_RGB);
        Path smallPath = dir.resolve("small.png");
        ImageIO.write(small, "png", smallPath.toFile());
        assertEquals("raw frames differ in size: 400x300 vs 10x10", assertThrows(IOException.class,
                () -> PhotoMatte.compose(hero, smallPath, card, 90, 120)).getMessage());
        assertNull(PhotoBooth.matte("x", hero, smallPath, card, 90, 120, null), "a failed matte is logged and skipped");
        assertEquals(forced.summary(), PhotoBooth.matte("x", hero, plate, card, 90, 120, 0).summary());
        Files.writeString(dir.resolve("junk.png"), "not a picture");
        assertEquals("unreadable raw frames", assertThrows(IOException.class,
                () -> PhotoMatte.compose(dir.resolve("junk.png"), plate, card, 90, 120)).getMessage());
    }

    private static List<String> listTemps(Path dir) throws IOException {
        try (var s = Files.list(dir)) {
            return s.map(p -> p.getFileName().toString()).filter(n -> n.startsWith(".")).toList();
        }
    }
}
