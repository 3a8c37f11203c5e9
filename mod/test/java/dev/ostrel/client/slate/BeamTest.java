package dev.ostrel.client.slate;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import org.junit.jupiter.api.Test;

class BeamTest {
    private static BufferedImage draw(double w, double h, double seconds, double strength, Beam.Size size) {
        BufferedImage img = new BufferedImage(320, 200, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = img.createGraphics();
        Beam.draw(g, 20, 20, w, h, Math.min(w, h) / 2, 1, seconds, strength, size);
        g.dispose();
        return img;
    }

    private static double brightness(int argb) {
        double a = (argb >>> 24) / 255.0;
        return a * (((argb >> 16) & 255) + ((argb >> 8) & 255) + (argb & 255));
    }

    @Test
    void brightestPixelRidesTheBorderBehindTheHeadAndNothingLeavesTheShape() {
        record Case(double w, double h, double seconds, Beam.Size size) {}
        for (Case c : new Case[] {new Case(200, 40, 0.5, Beam.Size.SM), new Case(260, 160, 1.3, Beam.Size.MD),
            new Case(120, 120, 0, Beam.Size.SM)}) {
            BufferedImage img = draw(c.w, c.h, c.seconds, 1, c.size);
            double best = -1;
            int bx = 0;
            int by = 0;
            for (int y = 0; y < img.getHeight(); y++) {
                for (int x = 0; x < img.getWidth(); x++) {
                    int argb = img.getRGB(x, y);
                    double lx = x - 20 + 0.5;
                    double ly = y - 20 + 0.5;
                    double r = Math.min(c.w, c.h) / 2;
                    if (Beam.sdf(lx, ly, c.w, c.h, r) >= 0.5) {
                        assertEquals(0, argb >>> 24, c + ": outside pixel " + x + "," + y);
                    }
                    if (brightness(argb) > best) {
                        best = brightness(argb);
                        bx = x;
                        by = y;
                    }
                }
            }
            double lx = bx - 20 + 0.5;
            double ly = by - 20 + 0.5;
            double d = Beam.sdf(lx, ly, c.w, c.h, Math.min(c.w, c.h) / 2);
            assertTrue(d <= 0.5 && d > -4, c + ": brightest pixel " + d + " px from the border");
            double angle = Beam.mod1(Math.atan2(lx - c.w / 2, -(ly - c.h / 2)) / (2 * Math.PI));
            double expected = Beam.mod1(Beam.head(c.seconds) + 0.69);
            double off = Math.abs(angle - expected);
            off = Math.min(off, 1 - off);
            assertTrue(off < 0.06, c + ": brightest at " + angle + ", expected near " + expected);
        }
    }

    @Test
    void darkOrTinyBeamsDrawNothing() {
        for (BufferedImage img : new BufferedImage[] {draw(200, 40, 1, 0.004, Beam.Size.SM),
            draw(3, 40, 1, 1, Beam.Size.SM), draw(200, 3.4, 1, 1, Beam.Size.MD)}) {
            for (int y = 0; y < img.getHeight(); y++) {
                for (int x = 0; x < img.getWidth(); x++) {
                    assertEquals(0, img.getRGB(x, y));
                }
            }
        }
    }

    @Test
    void headAndHueFollowTheClock() {
        assertEquals(0, Beam.head(0), 1e-9);
        assertEquals(0.5, Beam.head(0.98), 1e-9);
        assertEquals(-30, Beam.hueShift(0), 1e-6);
        assertEquals(30, Beam.hueShift(6), 1e-3);
        assertEquals(-30, Beam.hueShift(12), 1e-6);
        assertEquals(0.35, Beam.window(Beam.MASK, 0.44), 1e-9);
        assertEquals(0.675, Beam.window(Beam.MASK, 0.48), 1e-9);
    }
}
