package dev.ostrel.client.slate;

import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.RenderSubmission;
import dev.ostrel.client.platform.TextureRegistry;
import java.awt.AlphaComposite;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.util.function.Consumer;

/**
 * An off-screen canvas uploaded as one texture and blitted by the game. It is repainted only while
 * dirty: after creation, after a placement that changed its snapped rectangle, or after
 * {@link #invalidate}.
 */
public final class SlateLayer {
    public static final String NAMESPACE = "brunde";

    private final String id;
    private final TextureRegistry textures;
    private BufferedImage image;
    private int x;
    private int y;
    private int w;
    private int h;
    private boolean dirty = true;
    private long paints;

    public SlateLayer(String name) {
        this(name, Platform.get().textures());
    }

    public SlateLayer(String name, TextureRegistry textures) {
        this.id = NAMESPACE + ":slate/" + name;
        this.textures = textures;
    }

    public String textureId() {
        return id;
    }

    /** Places the layer, snapped outwards to the GUI grid; a new rectangle makes a new image and texture. */
    public void place(double px, double py, double pw, double ph, int guiScale) {
        int scale = Math.max(1, guiScale);
        int x0 = (int) Math.floor(px / scale) * scale;
        int y0 = (int) Math.floor(py / scale) * scale;
        int x1 = (int) Math.ceil((px + pw) / scale) * scale;
        int y1 = (int) Math.ceil((py + ph) / scale) * scale;
        int nw = Math.max(scale, x1 - x0);
        int nh = Math.max(scale, y1 - y0);
        if (image != null && x0 == x && y0 == y && nw == w && nh == h) {
            return;
        }
        release();
        x = x0;
        y = y0;
        w = nw;
        h = nh;
        image = new BufferedImage(w, h, BufferedImage.TYPE_INT_ARGB);
        textures.register(id, w, h, pixels());
        dirty = true;
    }

    public void invalidate() {
        dirty = true;
    }

    public boolean isDirty() {
        return dirty;
    }

    /** Paints when dirty (painters draw in layer coordinates) and uploads the pixels; true when it painted. */
    public boolean paintIfDirty(Consumer<Graphics2D> painter) {
        if (!dirty || image == null) {
            return false;
        }
        dirty = false;
        Graphics2D g = image.createGraphics();
        try {
            g.setComposite(AlphaComposite.Clear);
            g.fillRect(0, 0, w, h);
            g.setComposite(AlphaComposite.SrcOver);
            Typeface.hints(g);
            painter.accept(g);
        } finally {
            g.dispose();
        }
        paints++;
        textures.register(id, w, h, pixels());
        return true;
    }

    private int[] pixels() {
        return ((DataBufferInt) image.getRaster().getDataBuffer()).getData().clone();
    }

    /** Draws the texture at its GUI position and size; nothing without an image. */
    public void blit(RenderSubmission.Canvas canvas, int guiScale) {
        if (image == null) {
            return;
        }
        int s = Math.max(1, guiScale);
        canvas.blit(id, x / s, y / s, w / s, h / s);
    }

    public void close() {
        release();
        dirty = true;
    }

    private void release() {
        if (image != null) {
            textures.release(id);
            image = null;
        }
    }

    public boolean hasImage() {
        return image != null;
    }

    /** The painted pixels (for tests and previews); null without an image. */
    public BufferedImage image() {
        return image;
    }

    public long paints() {
        return paints;
    }

    public int x() {
        return x;
    }

    public int y() {
        return y;
    }

    public int width() {
        return w;
    }

    public int height() {
        return h;
    }
}
