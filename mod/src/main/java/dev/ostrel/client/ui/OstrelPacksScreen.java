package dev.ostrel.client.ui;

import dev.ostrel.client.packs.ModrinthBrowse;
import dev.ostrel.client.packs.PackHub;
import dev.ostrel.client.ui.slate.Ink;
import dev.ostrel.client.ui.slate.Typeface;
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

    public OstrelPacksScreen(dev.ostrel.client.packs.Browse<ModrinthBrowse.Hit> browse, PackHub hub, Function<String, Optional<BufferedImage>> remoteIcon,
                             Function<String, Optional<BufferedImage>> packIcon, Runnable onClose) {
        super(browse, WORDS, remoteIcon);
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
        float h = Math.max(dp(72), Math.min(body[1] + body[3] - dp(48) - cy, entries.size() * rowH + dp(16)));
        Ink.card(g, x, cy, w, h, dp(20), hairline());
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
            }
            rows.add(new Object[] {e, on, new float[] {x, ry, w, rowH}});
            ry += rowH;
        }
    }

    @Override
    protected boolean clickInstalled(double px, double py) {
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
