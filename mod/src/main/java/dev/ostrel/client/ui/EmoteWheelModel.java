package dev.ostrel.client.ui;

import java.util.List;

/**
 * The emote wheel's geometry and key handling, apart from drawing. Emote i's sector is centred i × sector
 * clockwise from 12 o'clock; hold the key, aim, release to play.
 */
public final class EmoteWheelModel {
    /** An emote as the wheel lists it. */
    public record WheelEmote(String id, String name) {}

    /** What the wheel lists and what it calls: the emote engine's wheel list, play and previews. */
    public interface Emotes {
        List<WheelEmote> wheel();

        void play(String emoteId);

        void setPreview(int previewId, String emoteId);

        void clearPreviews();
    }

    public static final int PREVIEW_BASE = -1_000_500;
    private static volatile boolean showing;
    private static volatile boolean reopenSuppressed;

    private final Emotes emotes;
    private final List<WheelEmote> list;
    private final float cx;
    private final float cy;
    private final float outer;
    private final float inner;
    private boolean releasedSinceOpen;
    private boolean closed;
    private int hovered = -1;

    public EmoteWheelModel(Emotes emotes, int fbWidth, int fbHeight) {
        this.emotes = emotes;
        this.list = List.copyOf(emotes.wheel());
        cx = fbWidth / 2f;
        cy = fbHeight / 2f;
        outer = 0.31f * Math.min(fbWidth, fbHeight);
        inner = 0.4f * outer;
        for (int i = 0; i < list.size(); i++) {
            emotes.setPreview(PREVIEW_BASE - i, list.get(i).id());
        }
        showing = true;
    }

    public static boolean isShowing() {
        return showing;
    }

    public static boolean reopenSuppressed() {
        return reopenSuppressed;
    }

    public static void clearReopenSuppression() {
        reopenSuppressed = false;
    }

    public List<WheelEmote> emotes() {
        return list;
    }

    public float outerRadius() {
        return outer;
    }

    public float innerRadius() {
        return inner;
    }

    public boolean closed() {
        return closed;
    }

    public int hovered() {
        return hovered;
    }

    public double sectorDegrees() {
        return list.isEmpty() ? 360 : 360.0 / list.size();
    }

    /** The direction of emote i's centre as a unit vector in screen coordinates (y down). */
    public double[] direction(int i) {
        double a = Math.toRadians(i * sectorDegrees());
        return new double[] {Math.sin(a), -Math.cos(a)};
    }

    /** The emote under a framebuffer point, or −1. */
    public int hoverAt(double x, double y) {
        if (list.isEmpty()) {
            return -1;
        }
        double dx = x - cx;
        double dy = y - cy;
        double d = Math.hypot(dx, dy);
        if (d < 0.72 * inner || d > 1.15 * outer) {
            return -1;
        }
        double sector = sectorDegrees();
        double theta = Math.toDegrees(Math.atan2(dy, dx));
        int idx = (int) Math.floor(((theta + 90 + sector / 2 + 360) % 360) / sector);
        return Math.min(idx, list.size() - 1);
    }

    public void pointer(double x, double y) {
        hovered = hoverAt(x, y);
    }

    /**
     * A label's distance from the centre along the unit direction (ux, uy) that keeps its box (half sizes
     * w, h) inside the ring.
     */
    public static double labelDistance(double ux, double uy, double w, double h, double outer, float s) {
        double b = Math.abs(ux) * w + Math.abs(uy) * h;
        double limit = outer - 6 * s;
        return Math.min(outer - 16 * s, Math.sqrt(Math.max(0, b * b + limit * limit - w * w - h * h)) - b);
    }

    public void keyReleased() {
        releasedSinceOpen = true;
        reopenSuppressed = false;
        if (hovered >= 0) {
            playAndClose();
        }
    }

    /** The emote key pressed while open: a held key's repeats are swallowed; after a tap it closes. */
    public void keyPressed() {
        if (!releasedSinceOpen) {
            return;
        }
        reopenSuppressed = true;
        if (hovered >= 0) {
            playAndClose();
        } else {
            close();
        }
    }

    public void click(double x, double y) {
        int i = hoverAt(x, y);
        if (i >= 0) {
            hovered = i;
            playAndClose();
        } else if (Math.hypot(x - cx, y - cy) > 1.15 * outer) {
            close();
        }
    }

    private void playAndClose() {
        emotes.play(list.get(hovered).id());
        close();
    }

    public void close() {
        if (!closed) {
            closed = true;
            showing = false;
            emotes.clearPreviews();
        }
    }
}
