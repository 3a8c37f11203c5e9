package dev.ostrel.client.slate;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.platform.TextureRegistry;
import dev.ostrel.testing.TestConfig;
import java.awt.Font;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.Map;
import java.util.Random;
import java.util.function.Consumer;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class SlateToolkitTest {
    /** Counts uploads per texture id. */
    static final class Textures implements TextureRegistry {
        final Map<String, Integer> uploads = new HashMap<>();
        int releases;

        @Override
        public void register(String id, int width, int height, int[] argb) {
            uploads.merge(id, 1, Integer::sum);
        }

        @Override
        public void release(String id) {
            releases++;
        }

        @Override
        public boolean has(String id) {
            return uploads.containsKey(id);
        }
    }

    @Test
    void aLayerRepaintsOnlyWhenInvalidatedOrReplaced() {
        Textures textures = new Textures();
        SlateLayer layer = new SlateLayer("test", textures);
        int[] paints = {0};
        Consumer<Graphics2D> painter = g -> paints[0]++;
        assertFalse(layer.paintIfDirty(painter), "no image before placement");
        layer.place(10, 10, 100, 40, 2);
        for (int i = 0; i < 50; i++) {
            layer.paintIfDirty(painter);
        }
        assertEquals(1, paints[0], "a placed layer paints once, then stays clean");
        layer.place(10.5, 10.2, 99.4, 39.6, 2);
        layer.paintIfDirty(painter);
        assertEquals(1, paints[0], "the same snapped rectangle keeps the texture and its contents");
        assertEquals(0, textures.releases);
        layer.invalidate();
        layer.paintIfDirty(painter);
        layer.paintIfDirty(painter);
        assertEquals(2, paints[0], "invalidate repaints exactly once");
        layer.place(10, 10, 101, 40, 2);
        layer.paintIfDirty(painter);
        assertEquals(3, paints[0], "a one-pixel change across a grid line makes a new texture");
        assertEquals(1, textures.releases);
        assertEquals(new int[] {10, 10, 102, 40}[2], layer.width());
        assertEquals(0, layer.x() % 2);
        assertEquals(0, layer.y() % 2);
    }

    @ParameterizedTest(name = "({0},{1}) in [{2},{3} {4}x{5}]: {6}")
    @CsvSource({
        "10, 10, 10, 10, 5, 5, true",
        "14.999, 14.999, 10, 10, 5, 5, true",
        "15, 12, 10, 10, 5, 5, false",
        "12, 15, 10, 10, 5, 5, false",
        "9.999, 12, 10, 10, 5, 5, false",
        "10, 10, 10, 10, 0, 5, false",
    })
    void hitIsHalfOpen(double px, double py, double x, double y, double w, double h, boolean inside) {
        assertEquals(inside, SlateScreen.hit(px, py, x, y, w, h));
    }

    @Test
    void fitNeverReturnsTextWiderThanTheLimit() {
        Random random = new Random(7);
        String alphabet = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,-\u00e9\u00df\u2014\u00b7WMW";
        Font[] fonts = {Typeface.regular(13, 0), Typeface.semibold(10.5f, 0.09f), Typeface.medium(24, -0.01f)};
        for (int i = 0; i < 600; i++) {
            StringBuilder sb = new StringBuilder();
            int len = random.nextInt(40);
            for (int j = 0; j < len; j++) {
                if (random.nextInt(12) == 0) {
                    sb.appendCodePoint(0x1F600 + random.nextInt(40));
                } else {
                    sb.append(alphabet.charAt(random.nextInt(alphabet.length())));
                }
            }
            String text = sb.toString();
            Font font = fonts[i % fonts.length];
            float max = random.nextFloat() * 260;
            String fitted = Typeface.fit(font, text, max);
            assertTrue(Typeface.width(null, font, fitted) <= max + 1e-3,
                    () -> "'" + fitted + "' is wider than " + max);
            if (Typeface.width(null, font, text) <= max) {
                assertEquals(text, fitted, "text that fits comes back as it is");
            } else if (!fitted.isEmpty()) {
                assertTrue(fitted.endsWith(Typeface.ELLIPSIS));
            }
            for (int k = 0; k < fitted.length(); k++) {
                char c = fitted.charAt(k);
                if (Character.isHighSurrogate(c)) {
                    assertTrue(k + 1 < fitted.length() && Character.isLowSurrogate(fitted.charAt(k + 1)),
                            "never half a surrogate pair: " + fitted);
                }
            }
        }
    }

    @Test
    void fitEdgeCases() {
        Font f = Typeface.regular(13, 0);
        float dots = Typeface.width(null, f, Typeface.ELLIPSIS);
        assertEquals("", Typeface.fit(f, "", 0));
        assertEquals("", Typeface.fit(f, "hello world", dots - 0.5f), "not even the ellipsis fits");
        assertEquals(Typeface.ELLIPSIS, Typeface.fit(f, "\uD83D\uDE00 smile", dots + 1),
                "an emoji that does not fit leaves the ellipsis alone");
        String cut = Typeface.fit(f, "ab cd efgh", Typeface.width(null, f, "ab ") + dots + 0.1f);
        assertEquals("ab" + Typeface.ELLIPSIS, cut, "trailing white space before the ellipsis is removed");
    }

    @Test
    void tweensEaseAndDoNotRestartForTheSameTarget() {
        Motion.reset();
        Motion.Tween t = new Motion.Tween(0);
        t.to(1, 0.2);
        Motion.tick(0);
        Motion.tick(50_000_000L);
        double mid = t.value();
        assertTrue(mid > 0 && mid < 1);
        t.to(1, 0.2);
        Motion.tick(60_000_000L);
        assertTrue(t.value() > mid, "asking again for the same target does not restart from the start value");
        Motion.tick(400_000_000L);
        assertEquals(1, t.value());
        assertFalse(t.animating());
        Motion.Tween zero = new Motion.Tween(0);
        zero.to(5, 0);
        Motion.tick(401_000_000L);
        assertEquals(5, zero.value(), "a zero duration reaches the target on the next tick");
        assertEquals(0, Motion.activeCount());
        assertEquals(0, Motion.Curve.EASE.apply(0));
        assertEquals(1, Motion.Curve.EASE_OUT.apply(1));
        assertEquals(0.8024, Motion.Curve.EASE.apply(0.5), 0.002, "the standard ease curve at its middle");
        Motion.reset();
    }

    @Test
    void scaleFactors() {
        assertEquals(1, UiScale.window(1440, 1080), 1e-6);
        assertEquals(0.85f, UiScale.window(800, 600), 1e-6, "the menu floor");
        assertEquals(1, UiScale.guiFactor(4, 2), 1e-6, "a larger GUI scale changes nothing");
        assertEquals(Math.sqrt(0.5), UiScale.guiFactor(2, 4), 1e-6);
        float small = UiScale.menu(600, 400, 1, 752, 504);
        assertTrue(small < 0.85f && small >= 0.3f, "relaxed below the floor to fit the minimum content: " + small);
        assertEquals(Math.min(600 / 752f, 400 / 504f), small, 1e-4);
        assertEquals(0.75f, UiScale.hud(640, 480, 1), 1e-6, "the HUD floor");
    }

    @Test
    void colourFunctions() {
        assertEquals(0x80FFFFFF, Ink.alpha(0xFFFFFFFF, 128 / 255.0));
        assertEquals(0x40FFFFFF, Ink.fade(0x80FFFFFF, 0.5));
        assertEquals(0xFF808080 & 0xFFFFFFFF, Ink.lerp(0xFF000000, 0xFFFFFFFF, 0.502), 0x010101);
        assertEquals(Ink.lerp(0, 0xFFFFFFFF, 2), 0xFFFFFFFF, "t is clamped");
        assertEquals(0xFF123456, Ink.argb(300, 0x12, 0x34, 0x56), "alpha is clamped");
    }

    // --- golden images ---

    static BufferedImage render(int w, int h, Consumer<Graphics2D> painter) {
        return dev.ostrel.testing.Golden.render(w, h, painter);
    }

    static BufferedImage card() {
        return render(320, 180, g -> {
            float s = 1.5f;
            Ink.card(g, 20, 20, 280, 140, Metrics.RADIUS_CARD * s, SlateScreen.hairline(s));
            Typeface.drawCentered(g, Typeface.semibold(Typeface.H3 * s, 0), "Balanced", 44, 56, Ink.TEXT_HI, false);
            Typeface.drawCentered(g, Typeface.regular(Typeface.BODY * s, 0), "14 chunks \u00b7 Fancy \u00b7 60 fps",
                    44, 96, Ink.TEXT_MID, false);
        });
    }

    static BufferedImage toggles() {
        return render(260, 60, g -> {
            float s = 2;
            Chrome.toggle(g, 10, 10, s, 0, 0, 2);
            Chrome.toggle(g, 94, 10, s, 0.5, 1, 2);
            Chrome.toggle(g, 178, 10, s, 1, 0, 2);
        });
    }

    static void assertLooksLike(String name, BufferedImage actual) throws IOException {
        dev.ostrel.testing.Golden.assertLooksLike(name, actual);
    }

    @Test
    void cardAndToggleMatchTheirGoldenImages() throws IOException {
        assertLooksLike("card", card());
        assertLooksLike("toggle", toggles());
    }

    @Test
    void aCardGlowsInsideAndTheToggleKnobMoves() {
        BufferedImage img = card();
        int edge = img.getRGB(24, 90) & 0xFF;
        int middle = img.getRGB(160, 130) & 0xFF;
        assertTrue(edge > middle, "the inner glow is brighter at the edge than in the middle");
        BufferedImage t = toggles();
        int offKnob = t.getRGB(10 + 3 * 2 + 15, 10 + 21) & 0xFF;
        int onKnob = t.getRGB(178 + 3 * 2 + 15 + 30, 10 + 21) & 0xFF;
        assertNotEquals(offKnob, onKnob, "the knob colour follows t");
        BufferedImage empty = render(40, 40, g -> Ink.card(g, 10, 10, 0.2, 20, 4, 1));
        assertEquals(Ink.BG, empty.getRGB(30, 30), "a card of rounded width 0 draws no glow");
    }

    @Test
    void scrollbarOnlyForTallerContent() {
        BufferedImage img = new BufferedImage(10, 10, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = img.createGraphics();
        assertFalse(Chrome.scrollbar(g, 10, 0, 100, 101, 0, 1, 0));
        assertTrue(Chrome.scrollbar(g, 10, 0, 100, 102, 0, 1, 0));
        g.dispose();
    }
}
