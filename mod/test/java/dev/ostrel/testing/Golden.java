package dev.ostrel.testing;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.slate.Ink;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.function.Consumer;
import javax.imageio.ImageIO;

/** Reference images in test/golden; rewritten only when the suite runs with -Dmodtest.writeGolden=true. */
public final class Golden {
    private Golden() {}

    /** Paints onto the background colour at full quality. */
    public static BufferedImage render(int w, int h, Consumer<Graphics2D> painter) {
        BufferedImage img = new BufferedImage(w, h, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = img.createGraphics();
        Ink.quality(g);
        Ink.fillRound(g, 0, 0, w, h, 0, Ink.BG);
        painter.accept(g);
        g.dispose();
        return img;
    }

    /** Compares with the stored image: each channel within 24, at most 1% of pixels beyond 8. */
    public static void assertLooksLike(String name, BufferedImage actual) throws IOException {
        Path file = TestConfig.modDir().resolve("test/golden").resolve(name + ".png");
        if (Boolean.getBoolean("modtest.writeGolden")) {
            ImageIO.write(actual, "png", file.toFile());
        }
        assertTrue(Files.isRegularFile(file), "golden image " + file);
        BufferedImage golden = ImageIO.read(file.toFile());
        assertEquals(golden.getWidth(), actual.getWidth());
        assertEquals(golden.getHeight(), actual.getHeight());
        int loose = 0;
        for (int y = 0; y < golden.getHeight(); y++) {
            for (int x = 0; x < golden.getWidth(); x++) {
                int a = golden.getRGB(x, y);
                int b = actual.getRGB(x, y);
                int worst = 0;
                for (int shift = 0; shift <= 24; shift += 8) {
                    worst = Math.max(worst, Math.abs(((a >>> shift) & 255) - ((b >>> shift) & 255)));
                }
                assertTrue(worst <= 24, name + " differs at " + x + "," + y);
                if (worst > 8) {
                    loose++;
                }
            }
        }
        assertTrue(loose <= golden.getWidth() * golden.getHeight() / 100, name + ": " + loose + " loose pixels");
    }
}
