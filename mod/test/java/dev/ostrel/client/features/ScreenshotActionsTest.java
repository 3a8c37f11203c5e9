package dev.ostrel.client.features;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.testing.TestPlatform;
import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class ScreenshotActionsTest {
    @TempDir
    Path game;
    private TestPlatform platform;
    private final List<String> bar = new ArrayList<>();
    private final List<String> text = new ArrayList<>();
    private final List<BufferedImage> images = new ArrayList<>();
    private boolean clipboardBroken;
    private ScreenshotActions actions;

    @BeforeEach
    void setUp() throws IOException {
        platform = TestPlatform.install();
        Files.createDirectories(game.resolve("screenshots"));
        actions = new ScreenshotActions("0123456789abcdef", new ScreenshotActions.Ports() {
            public Path gameDir() {
                return game;
            }

            public void actionBar(String message) {
                bar.add(message);
            }

            public void clipboardText(String t) {
                text.add(t);
            }

            public void clipboardImage(BufferedImage image) throws IOException {
                if (clipboardBroken) {
                    throw new IOException("no clipboard");
                }
                images.add(image);
            }

            public void onClient(Runnable task) {
                task.run();
            }
        }, Runnable::run);
    }

    @AfterEach
    void tearDown() {
        platform.close();
    }

    private void shot(String name) throws IOException {
        BufferedImage img = new BufferedImage(4, 4, BufferedImage.TYPE_INT_ARGB);
        img.setRGB(1, 1, 0xff336699);
        ImageIO.write(img, "png", game.resolve("screenshots").resolve(name).toFile());
    }

    @Test
    void clicksWithAnotherMarkOrOtherActionsDoNothing() throws IOException {
        shot("a.png");
        assertFalse(actions.click("open_file", actions.payload("a.png")), "left to the game");
        assertTrue(actions.click(ScreenshotActions.COPY_ACTION, "fedcba9876543210:a.png"));
        assertTrue(actions.click(ScreenshotActions.COPY_ACTION, "a.png"));
        assertTrue(actions.click(ScreenshotActions.COPY_ACTION, null));
        assertEquals(List.of(), bar);
        assertEquals(List.of(), images);
    }

    @Test
    void badOrMissingNamesAreGone() throws IOException {
        shot("a.png");
        Files.writeString(game.resolve("secret.png"), "x");
        Files.createDirectories(game.resolve("screenshots").resolve("dir.png"));
        for (String name : List.of("", "a.jpg", "../secret.png", "sub/a.png", "sub\\a.png", "c:a.png", "..a.png",
                "gone.png", "dir.png")) {
            bar.clear();
            assertTrue(actions.click(ScreenshotActions.COPY_ACTION, actions.payload(name)), name);
            assertEquals(List.of(ScreenshotActions.GONE), bar, name);
        }
        assertEquals(List.of(), images);
    }

    @Test
    void copiesAnOpaqueImageOrFallsBackToThePath() throws IOException {
        shot("a.png");
        actions.click(ScreenshotActions.COPY_ACTION, actions.payload("a.png"));
        assertEquals(List.of("Image copied to clipboard."), bar);
        BufferedImage copied = images.get(0);
        assertEquals(0xff000000, copied.getRGB(0, 0), "transparency becomes an opaque background");
        assertEquals(0xff336699, copied.getRGB(1, 1));
        assertFalse(copied.getColorModel().hasAlpha());

        bar.clear();
        actions.copy(game.resolve("screenshots").resolve("a.png"), true);
        assertEquals(List.of("Screenshot copied to clipboard."), bar);

        bar.clear();
        clipboardBroken = true;
        actions.click(ScreenshotActions.COPY_ACTION, actions.payload("a.png"));
        assertEquals(List.of("Couldn't copy the image — its path is on your clipboard."), bar);
        assertEquals(List.of(game.resolve("screenshots").resolve("a.png").toAbsolutePath().toString()), text);
        assertEquals(1, platform.count("Ostrel: screenshot copy failed"));
    }

    @Test
    void theMarkIsSixteenHexCharactersPerStart() {
        assertTrue(ScreenshotActions.mark().matches("[0-9a-f]{16}"));
        assertFalse(ScreenshotActions.newMark().equals(ScreenshotActions.newMark()));
    }
}
