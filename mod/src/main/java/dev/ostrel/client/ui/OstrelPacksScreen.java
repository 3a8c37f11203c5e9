package dev.ostrel.client.ui;

import dev.ostrel.client.packs.ModrinthBrowse;
import dev.ostrel.client.packs.PackHub;
import dev.ostrel.client.slate.Ink;
import dev.ostrel.client.slate.Typeface;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import java.util.function.Function;

/** The resource packs screen: the On and Off lists with pending changes, and the site's packs to add. */
public final class OstrelPacksScreen extends ContentBrowser<ModrinthBrowse.Hit> {
    public static final Words WORDS = new Words("Resource packs", "packs",
            "Fresh packs, straight from Modrinth. Add downloads one and turns it on.",
            "Downloading from Modrinth \u2014 it turns itself on the moment it lands.",
            "Installed and on. Reorder it against your other packs on the Installed tab.");

    private final PackHub hub;
    private final Function<String, Optional<BufferedImage>> packIcon;
    private final Runnable onClose;
    private final List<Object[]> rows = new ArrayList<>();
    private float[] apply = new float[4];
    private final List<Object[]> arrows = new ArrayList<>();
    private float[] onCard = new float[4];
    private float[] offCard = new float[4];
    private Object[] pressedRow;
    private float pressX;
    private float pressY;
    private boolean dragging;
    /** Where dropped pack files are copied; null: the screen takes no dropped files. */
    private final java.nio.file.Path dropFolder;

    public OstrelPacksScreen(dev.ostrel.client.packs.Browse<ModrinthBrowse.Hit> browse, PackHub hub, Function<String, Optional<BufferedImage>> remoteIcon,
                             Function<String, Optional<BufferedImage>> packIcon, Runnable onClose) {
        this(browse, hub, remoteIcon, packIcon, onClose, null);
    }

    /** The same, taking ".zip" files dropped on it into {@code dropFolder} (the game's resource-pack folder). */
    public OstrelPacksScreen(dev.ostrel.client.packs.Browse<ModrinthBrowse.Hit> browse, PackHub hub, Function<String, Optional<BufferedImage>> remoteIcon,
                             Function<String, Optional<BufferedImage>> packIcon, Runnable onClose,
                             java.nio.file.Path dropFolder) {
        super(browse, WORDS, remoteIcon);
        this.dropFolder = dropFolder;
        this.hub = hub;
        this.packIcon = packIcon;
        this.onClose = onClose;
        browse.bind(() -> {}, file -> hub.enableFile(file));
    }

    public PackHub hub() {
        return hub;
    }

    @Override
    protected int installedCount() {
        return hub.active().size() + hub.inactive().size();
    }

    /** Dropped ".zip" packs land in the packs folder and switch on; the Installed tab then shows them. */
    @Override
    public void filesDropped(List<java.nio.file.Path> files) {
        if (dropFolder != null && !hub.addFiles(dropFolder, files).isEmpty()) {
            showTab(Tab.INSTALLED);
        }
    }

    /** Closing applies pending changes, then shows what comes next. */
    @Override
    protected void onClose() {
        if (hub.dirty()) {
            hub.apply();
        }
        onClose.run();
    }

    @Override
    protected void paintInstalled(Graphics2D g) {
        float gap = dp(24);
        float colW = (body[2] - gap) / 2;
        float top = body[1];
        rows.clear();
        arrows.clear();
        column(g, "On \u2014 top wins", hub.active(), true, body[0], top, colW,
                "Nothing on yet \u2014 drag a pack over.");
        column(g, "Off", hub.inactive(), false, body[0] + colW + gap, top, colW,
                "Everything you have is on.");
        float bottom = body[1] + body[3];
        Typeface.drawCentered(g, Typeface.regular(dp(12), 0), "Click or drag packs between the two lists.",
                body[0], bottom - dp(18), Ink.TEXT_LOW, false);
        if (hub.dirty()) {
            var f = Typeface.medium(dp(13), 0);
            float w = Typeface.width(g, f, "Apply changes") + dp(32);
            apply = new float[] {body[0] + body[2] - w, bottom - dp(36), w, dp(36)};
            Ink.fillPill(g, apply[0], apply[1], apply[2], apply[3], Ink.ON_FILL);
            Typeface.drawCentered(g, f, "Apply changes", apply[0] + w / 2, apply[1] + apply[3] / 2, Ink.ON_INK, true);
        } else {
            apply = new float[4];
        }
    }

    private void column(Graphics2D g, String title, List<PackHub.Entry> entries, boolean on, float x, float y,
                        float w, String empty) {
        groupTitle(g, title, x, y);
        float cy = y + dp(24);
        float rowH = dp(56);
        float h = Math.max(dp(72), body[1] + body[3] - dp(48) - cy);
        Ink.card(g, x, cy, w, h, dp(20), hairline());
        if (on) {
            onCard = new float[] {x, cy, w, h};
        } else {
            offCard = new float[] {x, cy, w, h};
        }
        if (entries.isEmpty()) {
            Typeface.drawCentered(g, Typeface.regular(dp(13), 0), empty, x + dp(20), cy + dp(36), Ink.TEXT_LOW, false);
            return;
        }
        float ry = cy + dp(8);
        for (PackHub.Entry e : entries) {
            if (ry + rowH > cy + h) {
                break;
            }
            icon(g, packIcon.apply(e.id()), e.title(), x + dp(14), ry + dp(8), dp(40));
            var f = Typeface.medium(dp(14), 0);
            String label = e.title();
            Typeface.drawCentered(g, f, Typeface.fit(f, label, w - dp(120)), x + dp(66), ry + rowH / 2,
                    Ink.HEADING, false);
            if (e.required()) {
                tag(g, "Always on", x + w - dp(14), ry + dp(17), dp(22));
            } else if (on) {
                float ax = x + w - dp(14) - dp(24);
                arrow(g, ax, ry + dp(4), e.canMoveDown(), false);
                arrow(g, ax - dp(28), ry + dp(4), e.canMoveUp(), true);
                if (e.canMoveUp()) {
                    arrows.add(new Object[] {e, "up", new float[] {ax - dp(28), ry + dp(4), dp(24), rowH - dp(8)}});
                }
                if (e.canMoveDown()) {
                    arrows.add(new Object[] {e, "down", new float[] {ax, ry + dp(4), dp(24), rowH - dp(8)}});
                }
            }
            rows.add(new Object[] {e, on, new float[] {x, ry, w, rowH}});
            ry += rowH;
        }
    }

    /** An up or down chevron; dimmed when the pack cannot move that way. */
    private void arrow(Graphics2D g, float x, float y, boolean enabled, boolean up) {
        float cx = x + dp(12);
        float cy = y + dp(24);
        float hw = dp(4);
        float hh = dp(2.5) * (up ? -1 : 1);
        g.setStroke(new java.awt.BasicStroke(Math.max(1, dp(1.5)), java.awt.BasicStroke.CAP_ROUND,
                java.awt.BasicStroke.JOIN_ROUND));
        g.setColor(Ink.color(enabled ? Ink.TEXT_MID : Ink.fade(Ink.TEXT_LOW, 0.5)));
        g.draw(new java.awt.geom.Line2D.Float(cx - hw, cy - hh, cx, cy + hh));
        g.draw(new java.awt.geom.Line2D.Float(cx, cy + hh, cx + hw, cy - hh));
    }

    /** The centre of a pack's row ("on:" or "off:" and its id) or arrow ("up:"/"down:" and its id), or null. */
    public float[] centreOf(String key) {
        for (Object[] a : arrows) {
            if (key.equals(a[1] + ":" + ((PackHub.Entry) a[0]).id())) {
                float[] b = (float[]) a[2];
                return new float[] {b[0] + b[2] / 2, b[1] + b[3] / 2};
            }
        }
        for (Object[] r : rows) {
            if (key.equals(((Boolean) r[1] ? "on:" : "off:") + ((PackHub.Entry) r[0]).id())) {
                float[] b = (float[]) r[2];
                return new float[] {b[0] + b[2] / 2, b[1] + b[3] / 2};
            }
        }
        return null;
    }

    /** On the Installed tab a press on a row may become a drag; anything else is a click. */
    @Override
    public void press(double px, double py) {
        pressedRow = null;
        dragging = false;
        if (tab == Tab.INSTALLED && arrows.stream().noneMatch(a -> hitIn((float[]) a[2], px, py))) {
            for (Object[] r : rows) {
                if (hitIn((float[]) r[2], px, py) && PackHub.draggable((PackHub.Entry) r[0], (Boolean) r[1])) {
                    pressedRow = r;
                    pressX = (float) px;
                    pressY = (float) py;
                    return;
                }
            }
        }
        click(px, py);
    }

    private static boolean hitIn(float[] b, double px, double py) {
        return hit(px, py, b[0], b[1], b[2], b[3]);
    }

    @Override
    public void drag(double px, double py, boolean shift) {
        if (pressedRow != null && Math.hypot(px - pressX, py - pressY) >= dp(6)) {
            dragging = true;
        }
    }

    /** Release: a drag drops the pack on the list under the pointer, at its place in the On list; else a click. */
    @Override
    public void release(double px, double py) {
        Object[] r = pressedRow;
        pressedRow = null;
        if (r == null) {
            return;
        }
        if (!dragging) {
            click(px, py);
            return;
        }
        dragging = false;
        boolean overOn = hitIn(onCard, px, py);
        if (!overOn && !hitIn(offCard, px, py)) {
            return;
        }
        List<Float> centres = new ArrayList<>();
        int draggedIndex = -1;
        for (Object[] x : rows) {
            if ((Boolean) x[1]) {
                if (x == r) {
                    draggedIndex = centres.size();
                }
                float[] b = (float[]) x[2];
                centres.add(b[1] + b[3] / 2);
            }
        }
        hub.drop((PackHub.Entry) r[0], (Boolean) r[1], overOn, PackHub.dropIndex(centres, draggedIndex, (float) py));
    }

    @Override
    protected boolean clickInstalled(double px, double py) {
        for (Object[] a : arrows) {
            if (hitIn((float[]) a[2], px, py)) {
                PackHub.Entry e = (PackHub.Entry) a[0];
                if ("up".equals(a[1])) {
                    e.moveUp();
                } else {
                    e.moveDown();
                }
                return true;
            }
        }
        if (apply[2] > 0 && hit(px, py, apply[0], apply[1], apply[2], apply[3])) {
            hub.apply();
            return true;
        }
        for (Object[] r : rows) {
            float[] b = (float[]) r[2];
            if (hit(px, py, b[0], b[1], b[2], b[3])) {
                hub.click((PackHub.Entry) r[0], (Boolean) r[1]);
                return true;
            }
        }
        return false;
    }
}
