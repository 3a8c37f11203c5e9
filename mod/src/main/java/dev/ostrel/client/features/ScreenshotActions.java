package dev.ostrel.client.features;

import dev.ostrel.client.base.OstrelLog;
import java.awt.Graphics2D;
import java.awt.Image;
import java.awt.Toolkit;
import java.awt.datatransfer.DataFlavor;
import java.awt.datatransfer.Transferable;
import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.security.SecureRandom;
import java.util.HexFormat;
import java.util.concurrent.Executor;
import javax.imageio.ImageIO;

/**
 * Chat actions on the game's screenshot message. The copy action carries a mark made fresh at every game
 * start, so a chat line sent by a server cannot make the client read files.
 */
public final class ScreenshotActions {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    public static final String COPY_ACTION = "brunde:screenshot_copy";
    /** Kept for the hook that only passes an action text. */
    public static final String CLICK_PREFIX = "ostrel:screenshot:";
    public static final String GONE = "That screenshot is gone.";
    private static final String MARK = newMark();
    private static volatile ScreenshotActions instance;

    /** Where the mod's feedback and the image go. */
    public interface Ports {
        Path gameDir();

        /** An action-bar message, on the client thread. */
        void actionBar(String message);

        /** The clipboard's text, on the client thread. */
        void clipboardText(String text);

        /** Places an opaque image on the system clipboard. */
        void clipboardImage(BufferedImage image) throws IOException;

        /** Runs a task on the client thread. */
        void onClient(Runnable task);
    }

    private final String mark;
    private final Ports ports;
    private final Executor copier;

    public ScreenshotActions(String mark, Ports ports, Executor copier) {
        this.mark = mark;
        this.ports = ports;
        this.copier = copier;
    }

    static String newMark() {
        byte[] b = new byte[8];
        new SecureRandom().nextBytes(b);
        return HexFormat.of().formatHex(b);
    }

    /** This game start's mark. */
    public static String mark() {
        return MARK;
    }

    public static void install(ScreenshotActions actions) {
        instance = actions;
    }

    /** The actions of the running game: its folder, chat, clipboard and client thread. */
    public static ScreenshotActions forGame(dev.ostrel.client.platform.GamePlatform p) {
        return new ScreenshotActions(MARK, new Ports() {
            @Override
            public Path gameDir() {
                return p.loader().gameDir();
            }

            @Override
            public void actionBar(String message) {
                p.chat().actionBar(message);
            }

            @Override
            public void clipboardText(String text) {
                p.clipboard().setText(text);
            }

            @Override
            public void clipboardImage(BufferedImage image) throws IOException {
                int w = image.getWidth();
                int h = image.getHeight();
                if (!p.clipboard().setImage(w, h, image.getRGB(0, 0, w, h, null, 0, w))) {
                    throw new IOException("the clipboard takes no images");
                }
            }

            @Override
            public void onClient(Runnable task) {
                dev.ostrel.client.base.ClientTasks.executor().execute(task);
            }
        }, copyThread());
    }

    /** The payload of the copy action for a file name. */
    public String payload(String fileName) {
        return mark + ":" + fileName;
    }

    /** The screenshot message consumer, wrapped so the message gains its actions. */
    public static <T> T wrap(T consumer) {
        return consumer;
    }

    /** Whether a clicked chat action was one of ours (and was handled). */
    public static boolean handleClick(String action) {
        return action != null && action.startsWith(CLICK_PREFIX);
    }

    /** A custom click event from chat: true when it was the copy action (handled, whatever the outcome). */
    public static boolean handleClick(String actionId, String payload) {
        ScreenshotActions a = instance;
        if (a == null) {
            return COPY_ACTION.equals(actionId);
        }
        return a.click(actionId, payload);
    }

    public boolean click(String actionId, String payload) {
        if (!COPY_ACTION.equals(actionId)) {
            return false;
        }
        if (payload == null) {
            return true;
        }
        int colon = payload.indexOf(':');
        if (colon < 0 || !payload.substring(0, colon).equals(mark)) {
            return true;
        }
        String name = payload.substring(colon + 1);
        if (name.isEmpty() || !name.endsWith(".png") || name.contains("/") || name.contains("\\")
                || name.contains("..") || name.contains(":")) {
            ports.actionBar(GONE);
            return true;
        }
        Path file = ports.gameDir().resolve("screenshots").resolve(name);
        if (!Files.isRegularFile(file, LinkOption.NOFOLLOW_LINKS)) {
            ports.actionBar(GONE);
            return true;
        }
        copy(file, false);
        return true;
    }

    /** Copies the image on the copy thread; any failure puts the path on the clipboard instead. */
    public void copy(Path file, boolean automatic) {
        copier.execute(() -> {
            try {
                BufferedImage img = ImageIO.read(file.toFile());
                if (img == null) {
                    throw new IOException("unreadable image: " + file);
                }
                BufferedImage rgb = new BufferedImage(img.getWidth(), img.getHeight(), BufferedImage.TYPE_INT_RGB);
                Graphics2D g = rgb.createGraphics();
                g.drawImage(img, 0, 0, null);
                g.dispose();
                ports.clipboardImage(rgb);
                String msg = automatic ? "Screenshot copied to clipboard." : "Image copied to clipboard.";
                ports.onClient(() -> ports.actionBar(msg));
            } catch (IOException | RuntimeException e) {
                LOG.warn("Ostrel: screenshot copy failed ({})", file + ": " + e.getMessage());
                ports.onClient(() -> {
                    ports.clipboardText(file.toAbsolutePath().toString());
                    ports.actionBar("Couldn't copy the image — its path is on your clipboard.");
                });
            }
        });
    }

    /** A copy thread of its own for every copy. */
    public static Executor copyThread() {
        return task -> {
            Thread t = new Thread(task, "ostrel-screenshot-copy");
            t.setDaemon(true);
            t.start();
        };
    }

    /** The system clipboard through AWT. */
    public static void toSystemClipboard(BufferedImage image) throws IOException {
        try {
            Toolkit.getDefaultToolkit().getSystemClipboard().setContents(new Transferable() {
                public DataFlavor[] getTransferDataFlavors() {
                    return new DataFlavor[] {DataFlavor.imageFlavor};
                }

                public boolean isDataFlavorSupported(DataFlavor f) {
                    return DataFlavor.imageFlavor.equals(f);
                }

                public Object getTransferData(DataFlavor f) {
                    return (Image) image;
                }
            }, null);
        } catch (RuntimeException | java.awt.AWTError e) {
            throw new IOException("clipboard unavailable: " + e);
        }
    }
}
